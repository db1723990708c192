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
#include "library/library_edit.h"
#include "library/thumbnail_cache.h"
#include "library/record_store.h"
#include "library/display_name.h"
#include "playback/all_monitors_setting.h"
#include "playback/control_panel.h"
#include "playback/playback_controller.h"
#include "playback/settings_file.h"
#include "playback/switch_setting.h"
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

void showMessage(const MainWindow& mainWindow, const std::wstring& text, UINT flags = MB_OK) {
    ::MessageBoxW(mainWindow.handle(), text.c_str(), L"ZephyrDesk", flags);
}

// What the user is told when a change of a video in the library did not go through.
// True when the library changed.
bool reportEdit(MainWindow& mainWindow, const EditResult& result) {
    switch (result.outcome) {
    case EditOutcome::changed:
        return true;
    case EditOutcome::failed:
        showMessage(mainWindow, libraryChangeFailedMessage(result.error));
        break;
    case EditOutcome::refused:
        showMessage(mainWindow, kUnstorableNameMessage);
        break;
    case EditOutcome::gone:
        // The file was changed meanwhile: the tiles show it as it is now.
        refreshLibraryList(mainWindow);
        break;
    case EditOutcome::unchanged:
        break;
    }
    return false;
}

void removeVideoAt(MainWindow& mainWindow, int position) {
    const std::wstring question = L"要从视频库中删除“" + libraryCaption(position) + L"”吗？\n视频文件本身不会被删除。";
    if (::MessageBoxW(mainWindow.handle(), question.c_str(), L"ZephyrDesk", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
        IDYES) {
        return;
    }
    if (!reportEdit(mainWindow, removeVideo(programLibraryFiles(), loadedVideo(position)))) return;
    showLibraryChange(mainWindow, [position](IconListView& list) { list.removeItem(position); });
    onVideoRemoved(position);
    if (globals().videoPaths.empty()) mainWindow.setCaption(MainWindow::kInitialCaption);
}

void renameVideoAt(MainWindow& mainWindow, int position, const std::wstring& name) {
    if (!reportEdit(mainWindow, renameVideo(programLibraryFiles(), loadedVideo(position), name))) return;
    showLibraryChange(mainWindow, [position](IconListView& list) { list.redrawItem(position); });
    // The title names the video playing by its caption.
    if (globals().currentIndex == position) mainWindow.setCaption(libraryCaption(position));
}

void moveVideoAt(MainWindow& mainWindow, int from, int before) {
    if (!reportEdit(mainWindow, moveVideo(programLibraryFiles(), loadedVideo(from), before))) return;
    showLibraryChange(mainWindow, [from, before](IconListView& list) { list.moveItem(from, before); });
    onVideoMoved(from, before);
}

void chooseShuffle(MainWindow& mainWindow, bool on) {
    setShuffle(on);
    mainWindow.setShuffleChecked(on);
}

void runStartup(MainWindow& mainWindow, Wallpaper& wallpaper) {
    cleanUpLibraryLeftovers(recordFilePath(), thumbnailFolder());
    cleanUpThumbnailLeftovers(widenAnsi(thumbnailFolder()));
    cleanUpSettingsLeftovers();
    // Switched off, the entries stay as the user left them: removed.
    const bool autostart = autostartChosen();
    if (autostart) updateAutostartEntry();
    mainWindow.setAutostartChecked(autostart);
    chooseShuffle(mainWindow, storedSwitch(kShuffleSetting));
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
    const auto afterAdd = [&mainWindow] {
        refreshLibraryList(mainWindow);
        // The new video is the library's last; it plays at once when nothing else could.
        onVideoAdded(static_cast<int>(globals().videoPaths.size()));
    };
    mainWindow.onAddVideoCommand = [&mainWindow, afterAdd] { onAddVideoCommand(mainWindow.handle(), afterAdd); };
    mainWindow.onFilesDropped = [&mainWindow, afterAdd](const std::vector<std::wstring>& paths) {
        addVideos(mainWindow.handle(), droppedVideos(paths), afterAdd);
    };
    mainWindow.onRemoveCommand = [&mainWindow](int position) { removeVideoAt(mainWindow, position); };
    mainWindow.onTileRenamed = [&mainWindow](int position, const std::wstring& name) {
        renameVideoAt(mainWindow, position, name);
    };
    mainWindow.onTileMoved = [&mainWindow](int from, int before) { moveVideoAt(mainWindow, from, before); };
    mainWindow.onShuffleCommand = [&mainWindow] {
        const bool on = !shuffleOn();
        chooseShuffle(mainWindow, on);
        saveSwitch(kShuffleSetting, on);
    };
    mainWindow.onAutostartCommand = [&mainWindow] {
        const bool on = !autostartChosen();
        chooseAutostart(on);
        mainWindow.setAutostartChecked(autostartChosen());
    };
    // The title names the video playing by its caption: its note, or else its file's name.
    setNowPlayingListener([&mainWindow](const std::string&) {
        mainWindow.setCaption(libraryCaption(globals().currentIndex));
    });
    setPlayingListener([&controlPanel, &mainWindow](bool playing) {
        controlPanel.showPlaying(playing);
        if (playing) mainWindow.thumbnails().release();
    });
    setNothingPlayableListener([&mainWindow] { mainWindow.setCaption(MainWindow::kNothingPlayableTitle); });
}
