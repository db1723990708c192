#pragma once
// The program's start window: the library as tiles under the program's own title bar,
// a popup menu with "add video", "rename" and "remove video" (for the tile right-clicked),
// the checkable "shuffle", "every monitor" and "start with Windows", and "exit program".
// A tile's caption is renamed in place, a tile dragged to another place moves there, and
// video files and folders dropped on the window are added. It starts hidden, and a close
// request only hides it. Its design size is scaled with the DPI but never exceeds the
// work area of its monitor.

#include "core/program_names.h"
#include "ui/icon_list_view.h"

#include <shellapi.h>
#include "ui/popup_menu.h"
#include "ui/thumbnail_loader.h"
#include "ui/window.h"
#include "util/unique_handle.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class MainWindow : public Window {
public:
    enum : UINT {
        kAddVideoCommand = 1001,
        kExitCommand = 1002,
        kAllMonitorsCommand = 1003,
        kRenameCommand = 1004,
        kRemoveCommand = 1005,
        kShuffleCommand = 1006,
        kAutostartCommand = 1007,
    };
    static constexpr int kListId = 100;
    static constexpr const wchar_t* kClassName = kMainWindowClassName;
    // The title while no video of the library can be played.
    static constexpr wchar_t kNothingPlayableTitle[] = L"没有可以播放的视频";
    // The title before any video plays, and once the library is empty.
    static constexpr wchar_t kInitialCaption[] = L"ZephyrDesk";

    MainWindow();

    // What the window asks of the program; set before create(). Each may stay empty.
    std::function<void(MainWindow&)> onCreated;      // inside the creation, once the list exists
    std::function<void()> onAddVideoCommand;         // menu item "添加视频"
    std::function<void()> onAllMonitorsCommand;      // menu item "所有显示器"
    std::function<void()> onExitCommand;             // menu item "退出程序"
    std::function<void()> onSessionEnding;           // log-off or shut-down goes ahead
    std::function<void(int position)> onTileChosen;  // a tile was chosen; position from 1
    std::function<void()> onDpiChanged;             // the tiles are to be made anew
    std::function<void(int position)> onRemoveCommand;  // "删除视频" on a tile
    // A caption edited in place; the tile shows the library's caption afterwards.
    std::function<void(int position, const std::wstring& text)> onTileRenamed;
    std::function<void(int from, int before)> onTileMoved;  // a tile dragged before another
    std::function<void(const std::vector<std::wstring>& paths)> onFilesDropped;
    std::function<void()> onShuffleCommand;    // "随机播放"
    std::function<void()> onAutostartCommand;  // "开机启动"

    bool create();

    IconListView& list() { return list_; }
    // Decodes the tiles' pictures away from the window's thread.
    ThumbnailLoader& thumbnails() { return thumbnails_; }
    const PopupMenu& menu() const { return menu_; }
    // The check mark of "所有显示器".
    void setAllMonitorsChecked(bool checked) { menu_.setChecked(kAllMonitorsCommand, checked); }
    void setShuffleChecked(bool checked) { menu_.setChecked(kShuffleCommand, checked); }
    void setAutostartChecked(bool checked) { menu_.setChecked(kAutostartCommand, checked); }
    // The tile the menu was last opened on (from 1), 0 for none.
    int menuTile() const { return menuTile_; }

    void toggleVisibility() { setVisible(!visible()); }
    // Shows the window, restored if minimised, in front of the others.
    void bringToFront();
    // The tiles' picture size at the window's DPI.
    SIZE thumbnailSize() const;

private:
    void onMainWindowCreated();
    void onMainWindowCloseRequest();
    void onMainWindowResized();
    void onListMenuRequest(int tile);
    void beginTileDrag(int tile);
    void followTileDrag(LPARAM at, bool dropped);
    int dropPosition(LPARAM at) const;
    void takeDroppedFiles(HDROP drop);
    LRESULT onNotify(const NMHDR& notification);
    void paint();

    void applyCaptionFont();
    // Never larger than its monitor's work area, and wholly inside it.
    void keepOnMonitor();

    IconListView list_;
    PopupMenu menu_;
    ThumbnailLoader thumbnails_;
    UniqueFont captionFont_;
    int menuTile_ = 0;
    int draggedTile_ = 0;  // the tile being dragged, from 1
    std::optional<IconListView::EditedCaption> pendingRename_;
};
