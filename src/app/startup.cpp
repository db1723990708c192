#include "app/startup.h"

#include "app/autostart.h"
#include "app/exit_program.h"
#include "app/library_tiles.h"
#include "app/main_window.h"
#include "app/wallpaper_start.h"
#include "library/display_name.h"
#include "playback/control_panel.h"
#include "playback/playback_controller.h"
#include "playback/volume_setting.h"
#include "system/panel_shell_hook.h"
#include "util/ansi_text.h"

namespace {

// The covers wait for the first video to play, this long at most.
constexpr unsigned kLongestCoverHoldMs = 5000;

void connectControlPanel(ControlPanel& panel) {
    panel.onCreated = [](ControlPanel& created) { onControlPanelCreated(created.handle(), created.volumeBox()); };
    panel.onPrevious = playPrevious;
    panel.onPlayPause = togglePlayPause;
    panel.onNext = playNext;
    panel.onVolumeChanged = saveVolume;
}

}  // namespace

void connectProgram(MainWindow& mainWindow, ControlPanel& controlPanel) {
    connectControlPanel(controlPanel);
    setPlayingListener([&controlPanel, &mainWindow](bool playing) {
        controlPanel.showPlaying(playing);
        if (playing) mainWindow.thumbnails().release();
    });
    mainWindow.onCreated = [&controlPanel](MainWindow& created) {
        updateAutostartEntry();
        // The tiles get their captions now and their pictures once the wallpaper plays:
        // decoding a large library's covers must not delay the first video.
        created.thumbnails().hold(kLongestCoverHoldMs);
        refreshLibraryList(created);
        startWallpaper(created, controlPanel);
    };
    mainWindow.onTileChosen = playVideoAt;
    mainWindow.onExitCommand = exitProgram;
    setNowPlayingListener([&mainWindow](const std::string& videoPath) {
        mainWindow.setCaption(widenAnsi(displayNameOf(videoPath)));
    });
}
