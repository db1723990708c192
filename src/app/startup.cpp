#include "app/startup.h"

#include "app/autostart.h"
#include "app/exit_program.h"
#include "app/library_tiles.h"
#include "app/main_window.h"
#include "app/wallpaper_start.h"
#include "library/display_name.h"
#include "playback/playback_controller.h"
#include "util/ansi_text.h"

namespace {

void runStartup(MainWindow& mainWindow) {
    updateAutostartEntry();
    refreshLibraryList(mainWindow);
    startWallpaper(mainWindow);
}

}  // namespace

void connectProgram(MainWindow& mainWindow) {
    mainWindow.onCreated = runStartup;
    mainWindow.onTileChosen = playVideoAt;
    mainWindow.onExitCommand = exitProgram;
    setNowPlayingListener([&mainWindow](const std::string& videoPath) {
        mainWindow.setCaption(widenAnsi(displayNameOf(videoPath)));
    });
    setNothingPlayableListener([&mainWindow] { mainWindow.setCaption(MainWindow::kNothingPlayableTitle); });
}
