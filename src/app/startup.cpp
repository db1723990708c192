#include "app/startup.h"

#include "app/autostart.h"
#include "app/exit_program.h"
#include "app/hotkey_actions.h"
#include "app/library_tiles.h"
#include "app/main_window.h"
#include "app/wallpaper_start.h"
#include "library/add_video.h"
#include "library/display_name.h"
#include "playback/playback_controller.h"
#include "util/ansi_text.h"

#include <memory>

namespace {

void runStartup(MainWindow& mainWindow, Wallpaper& wallpaper) {
    updateAutostartEntry();
    refreshLibraryList(mainWindow);
    wallpaper.startWallpaper();
    registerProgramHotkeys(mainWindow.handle());
}

}  // namespace

void connectProgram(MainWindow& mainWindow) {
    // The wallpaper lives as long as MainWindow, which keeps the start-up routine.
    auto wallpaper = std::make_shared<Wallpaper>(mainWindow);
    mainWindow.onCreated = [wallpaper](MainWindow& window) { runStartup(window, *wallpaper); };
    mainWindow.onTileChosen = playVideoAt;
    mainWindow.onExitCommand = exitProgram;
    mainWindow.onAddVideoCommand = [&mainWindow] {
        onAddVideoCommand(mainWindow.handle(), [&mainWindow] { refreshLibraryList(mainWindow); });
    };
    setNowPlayingListener([&mainWindow](const std::string& videoPath) {
        mainWindow.setCaption(widenAnsi(displayNameOf(videoPath)));
    });
}
