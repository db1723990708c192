#include "app/startup.h"

#include "app/autostart.h"
#include "app/exit_program.h"
#include "app/library_tiles.h"
#include "app/main_window.h"
#include "app/wallpaper_start.h"
#include "library/display_name.h"
#include "playback/playback_controller.h"
#include "util/ansi_text.h"

#include <memory>

namespace {

void runStartup(MainWindow& mainWindow, Wallpaper& wallpaper) {
    updateAutostartEntry();
    refreshLibraryList(mainWindow);
    wallpaper.startWallpaper();
}

}  // namespace

void connectProgram(MainWindow& mainWindow) {
    // The wallpaper lives as long as MainWindow, which keeps the start-up routine.
    auto wallpaper = std::make_shared<Wallpaper>(mainWindow);
    mainWindow.onCreated = [wallpaper](MainWindow& window) { runStartup(window, *wallpaper); };
    mainWindow.onTileChosen = playVideoAt;
    mainWindow.onExitCommand = exitProgram;
    setNowPlayingListener([&mainWindow](const std::string& videoPath) {
        mainWindow.setCaption(widenAnsi(displayNameOf(videoPath)));
    });
}
