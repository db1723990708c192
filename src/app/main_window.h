#pragma once
// The program's start window: the library as tiles under the program's own title bar,
// a popup menu with "add video", "every monitor" (checked while the wallpaper plays on
// every monitor) and "exit program". It starts hidden, and a close
// request only hides it. Its design size is scaled with the DPI but never exceeds the
// work area of its monitor.

#include "core/program_names.h"
#include "ui/icon_list_view.h"
#include "ui/popup_menu.h"
#include "ui/thumbnail_loader.h"
#include "ui/window.h"
#include "util/unique_handle.h"

#include <functional>

class MainWindow : public Window {
public:
    enum : UINT { kAddVideoCommand = 1001, kExitCommand = 1002, kAllMonitorsCommand = 1003 };
    static constexpr int kListId = 100;
    static constexpr const wchar_t* kClassName = kMainWindowClassName;
    // The title while no video of the library can be played.
    static constexpr wchar_t kNothingPlayableTitle[] = L"没有可以播放的视频";

    MainWindow();

    // What the window asks of the program; set before create(). Each may stay empty.
    std::function<void(MainWindow&)> onCreated;      // inside the creation, once the list exists
    std::function<void()> onAddVideoCommand;         // menu item "添加视频"
    std::function<void()> onAllMonitorsCommand;      // menu item "所有显示器"
    std::function<void()> onExitCommand;             // menu item "退出程序"
    std::function<void()> onSessionEnding;           // log-off or shut-down goes ahead
    std::function<void(int position)> onTileChosen;  // a tile was chosen; position from 1
    std::function<void()> onDpiChanged;             // the tiles are to be made anew

    bool create();

    IconListView& list() { return list_; }
    // Decodes the tiles' pictures away from the window's thread.
    ThumbnailLoader& thumbnails() { return thumbnails_; }
    const PopupMenu& menu() const { return menu_; }
    // The check mark of "所有显示器".
    void setAllMonitorsChecked(bool checked) { menu_.setChecked(kAllMonitorsCommand, checked); }

    void toggleVisibility() { setVisible(!visible()); }
    // Shows the window, restored if minimised, in front of the others.
    void bringToFront();
    // The tiles' picture size at the window's DPI.
    SIZE thumbnailSize() const;

private:
    void onMainWindowCreated();
    void onMainWindowCloseRequest();
    void onMainWindowResized();
    void onListMenuRequest();
    LRESULT onNotify(const NMHDR& notification);
    void paint();

    void applyCaptionFont();
    // Never larger than its monitor's work area, and wholly inside it.
    void keepOnMonitor();

    IconListView list_;
    PopupMenu menu_;
    ThumbnailLoader thumbnails_;
    UniqueFont captionFont_;
};
