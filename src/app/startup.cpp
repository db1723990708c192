#include "app/startup.h"

#include "app/autostart.h"
#include "app/exit_program.h"
#include "app/hotkey_actions.h"
#include "app/library_tiles.h"
#include "app/main_window.h"
#include "app/wallpaper_start.h"
#include "globals/globals.h"
#include "library/add_video.h"
#include "library/cover_files.h"
#include "library/library_change.h"
#include "library/record_store.h"
#include "library/display_name.h"
#include "playback/all_monitors_setting.h"
#include "playback/control_panel.h"
#include "playback/playback_controller.h"
#include "playback/settings_file.h"
#include "playback/volume_setting.h"
#include "system/panel_shell_hook.h"
#include "util/ansi_text.h"

#include <memory>

namespace {

// The covers wait for the first video to play, this long at most.
constexpr unsigned kLongestCoverHoldMs = 5000;

void connectControlPanel(ControlPanel& panel) {
    panel.onCreated = [](ControlPanel& created) { onControlPanelCreated(created.handle(), created.volumeBox()); };
    panel.onPrevious = playPrevious;
    panel.onPlayPause = togglePlayPause;
    panel.onNext = playNext;
    connectVolumeSlider(panel);
}

// The wallpaper on every monitor or on the primary one alone: shown at once, kept for the
// next start, and ticked in the menu.
void chooseAllMonitors(MainWindow& mainWindow, Wallpaper& wallpaper, bool allMonitors) {
    wallpaper.setAllMonitors(allMonitors);
    mainWindow.setAllMonitorsChecked(allMonitors);
}

void runStartup(MainWindow& mainWindow, Wallpaper& wallpaper) {
    cleanUpLibraryLeftovers(recordFilePath(), thumbnailFolder());
    cleanUpSettingsLeftovers();
    updateAutostartEntry();
    chooseAllMonitors(mainWindow, wallpaper, storedAllMonitors());
    // The tiles get their captions now and their pictures once the wallpaper plays:
    // decoding a large library's covers must not delay the first video.
    mainWindow.thumbnails().hold(kLongestCoverHoldMs);
    refreshLibraryList(mainWindow);
    wallpaper.startWallpaper();
    registerProgramHotkeys(mainWindow.handle());
}

}  // namespace

void connectProgram(MainWindow& mainWindow, ControlPanel& controlPanel) {
    connectControlPanel(controlPanel);
    // The wallpaper lives as long as MainWindow, which keeps the start-up routine.
    auto wallpaper = std::make_shared<Wallpaper>(mainWindow, controlPanel);
    mainWindow.onCreated = [wallpaper](MainWindow& window) { runStartup(window, *wallpaper); };
    mainWindow.onTileChosen = playVideoAt;
    mainWindow.onDpiChanged = [&mainWindow] { refreshLibraryList(mainWindow); };
    mainWindow.onAllMonitorsCommand = [wallpaper, &mainWindow] {
        const bool allMonitors = !wallpaper->allMonitors();
        chooseAllMonitors(mainWindow, *wallpaper, allMonitors);
        saveAllMonitors(allMonitors);
    };
    // A volume the slider has not stored yet is kept before the end.
    const auto exit = [&controlPanel] {
        controlPanel.storePendingVolume();
        exitProgram();
    };
    mainWindow.onExitCommand = exit;
    mainWindow.onSessionEnding = exit;
    mainWindow.onAddVideoCommand = [&mainWindow] {
        onAddVideoCommand(mainWindow.handle(), [&mainWindow] {
            refreshLibraryList(mainWindow);
            // The new video is the library's last; it plays at once when nothing else could.
            onVideoAdded(static_cast<int>(globals().videoPaths.size()));
        });
    };
    setNowPlayingListener([&mainWindow](const std::string& videoPath) {
        mainWindow.setCaption(widenAnsi(displayNameOf(videoPath)));
    });
    setPlayingListener([&controlPanel, &mainWindow](bool playing) {
        controlPanel.showPlaying(playing);
        if (playing) mainWindow.thumbnails().release();
    });
    setNothingPlayableListener([&mainWindow] { mainWindow.setCaption(MainWindow::kNothingPlayableTitle); });
}
