#include "app/main_window.h"

#include "app/fault_triggers.h"
#include "app/single_instance.h"
#include "core/tile_drop.h"
#include "core/window_fit.h"
#include "globals/globals.h"
#include "ui/font.h"
#include "ui/skinned_frame.h"
#include "util/trace.h"

#include "resource_ids.h"

#include <shellapi.h>
#include <windowsx.h>

#include <optional>
#include <utility>

namespace {

// Design geometry at 96 DPI.
constexpr int kLeft = 50, kTop = 50, kWidth = 1051, kHeight = 650;
constexpr int kListTop = 30, kListWidth = 1080, kListHeight = 620;
constexpr int kMinWidth = 320, kMinHeight = 200;
constexpr int kCaptionPoints = 14;  // the tiles' captions, in SimSun
// The message with which Windows hands a drop's data across processes (WM_COPYGLOBALDATA).
constexpr UINT kCopyGlobalData = 0x0049;
// A caption edited in place is to be stored.
constexpr UINT kRenameTile = WM_APP + 20;

}  // namespace

MainWindow::MainWindow() {
    menu_.addItem(kAddVideoCommand, L"添加视频");
    menu_.addItem(kRenameCommand, L"重命名");
    menu_.addItem(kRemoveCommand, L"删除视频");
    menu_.addSeparator();
    menu_.addItem(kShuffleCommand, L"随机播放");
    menu_.addItem(kAllMonitorsCommand, L"所有显示器");
    menu_.addItem(kAutostartCommand, L"开机启动");
    menu_.addSeparator();
    menu_.addItem(kExitCommand, L"退出程序");

    on(WM_CREATE, [this](WPARAM, LPARAM) {
        // A second start asks for the window; it runs elevated as this one does, but
        // the message is let through whatever the integrity level of the sender.
        if (!::ChangeWindowMessageFilterEx(handle(), showMainWindowMessage(), MSGFLT_ALLOW, nullptr)) {
            traceLastError(L"letting a second start's message through");
        }
        // Files dropped from Explorer, which runs without elevation: Windows blocks its
        // drop messages to an elevated window unless they are let through (WM_DROPFILES
        // and the two messages that carry its data).
        ::DragAcceptFiles(handle(), TRUE);
        for (const UINT message : {static_cast<UINT>(WM_DROPFILES), static_cast<UINT>(WM_COPYDATA), kCopyGlobalData}) {
            if (!::ChangeWindowMessageFilterEx(handle(), message, MSGFLT_ALLOW, nullptr)) {
                traceLastError(L"letting dropped files through, message " + std::to_wstring(message));
            }
        }
        onMainWindowCreated();
        return 0;
    });
    on(showMainWindowMessage(), [this](WPARAM, LPARAM) {
        bringToFront();
        return 0;
    });
    on(exitProgramMessage(), [this](WPARAM, LPARAM) {
        if (onExitCommand) onExitCommand();
        return 0;
    });
    on(hangRequestMessage(), [](WPARAM, LPARAM) -> LRESULT { hangOnRequest(); });
    on(crashRequestMessage(), [](WPARAM kind, LPARAM) -> LRESULT { crashOnRequest(static_cast<CrashKind>(kind)); });
    on(WM_CLOSE, [this](WPARAM, LPARAM) {
        onMainWindowCloseRequest();
        return 0;
    });
    on(WM_SIZE, [this](WPARAM, LPARAM) {
        onMainWindowResized();
        return 0;
    });
    on(WM_NOTIFY, [this](WPARAM, LPARAM lParam) { return onNotify(*reinterpret_cast<const NMHDR*>(lParam)); });
    on(WM_PAINT, [this](WPARAM, LPARAM) {
        paint();
        return 0;
    });
    on(WM_NCHITTEST, [this](WPARAM, LPARAM lParam) {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ScreenToClient(handle(), &at);
        return SkinnedFrame::hitTest(handle(), at, !::IsZoomed(handle()));
    });
    on(WM_DROPFILES, [this](WPARAM wParam, LPARAM) {
        takeDroppedFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    });
    on(kRenameTile, [this](WPARAM, LPARAM) {
        // The edit's text, handed over once the edit control has gone.
        const std::optional<IconListView::EditedCaption> edited = std::exchange(pendingRename_, std::nullopt);
        if (!edited) return 0;
        if (onTileRenamed) onTileRenamed(edited->position, edited->text);
        list_.redrawItem(edited->position);
        return 0;
    });
    on(WM_MOUSEMOVE, [this](WPARAM, LPARAM lParam) {
        if (draggedTile_) followTileDrag(lParam, false);
        return 0;
    });
    on(WM_CAPTURECHANGED, [this](WPARAM, LPARAM) {
        // Lost to another window (or Esc): the drag ends where it began.
        draggedTile_ = 0;
        list_.showInsertMark(0);
        return 0;
    });
    on(WM_LBUTTONUP, [this](WPARAM, LPARAM lParam) {
        if (draggedTile_) {
            followTileDrag(lParam, true);
            return 0;
        }
        if (SkinnedFrame::isOnCloseBox(handle(), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
            ::PostMessageW(handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    });
    on(WM_SETTEXT, [this](WPARAM wParam, LPARAM lParam) {
        const LRESULT result = ::DefWindowProcW(handle(), WM_SETTEXT, wParam, lParam);
        const RECT bar = SkinnedFrame::titleBar(handle());
        ::InvalidateRect(handle(), &bar, FALSE);
        return result;
    });
    on(WM_GETMINMAXINFO, [this](WPARAM, LPARAM lParam) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = POINT{scaled(kMinWidth), scaled(kMinHeight)};
        return 0;
    });
    on(WM_DPICHANGED, [this](WPARAM, LPARAM) {
        // The window has taken the size Windows suggests, which can exceed a small
        // monitor; the tiles follow the new DPI.
        keepOnMonitor();
        applyCaptionFont();
        if (onDpiChanged) onDpiChanged();
        return 0;
    });
    on(WM_DISPLAYCHANGE, [this](WPARAM, LPARAM) {
        keepOnMonitor();
        return 0;
    });
    // Nothing of ours stands in the way of a log-off or shut-down; once it goes ahead
    // the program ends as by its exit command, well within the time Windows allows.
    on(WM_QUERYENDSESSION, [](WPARAM, LPARAM) { return TRUE; });
    on(WM_ENDSESSION, [this](WPARAM ending, LPARAM) {
        if (ending && onSessionEnding) onSessionEnding();
        return 0;
    });
    on(WM_DESTROY, [](WPARAM, LPARAM) {
        ::PostQuitMessage(0);
        return 0;
    });
    onCommand(kAddVideoCommand, [this] {
        if (onAddVideoCommand) onAddVideoCommand();
    });
    onCommand(kAllMonitorsCommand, [this] {
        if (onAllMonitorsCommand) onAllMonitorsCommand();
    });
    onCommand(kRenameCommand, [this] {
        if (menuTile_) list_.editLabel(menuTile_);
    });
    onCommand(kRemoveCommand, [this] {
        if (menuTile_ && onRemoveCommand) onRemoveCommand(menuTile_);
    });
    onCommand(kShuffleCommand, [this] {
        if (onShuffleCommand) onShuffleCommand();
    });
    onCommand(kAutostartCommand, [this] {
        if (onAutostartCommand) onAutostartCommand();
    });
    onCommand(kExitCommand, [this] {
        if (onExitCommand) onExitCommand();
    });
}

// The window starts hidden. By the time Window::create returns, WM_CREATE has been handled and
// onCreated has run. The size is checked only afterwards, as the monitor is looked up from the
// window's handle.
bool MainWindow::create() {
    WindowDescription description;
    description.className = kClassName;
    description.caption = kInitialCaption;
    description.left = kLeft;
    description.top = kTop;
    description.width = kWidth;
    description.height = kHeight;
    description.visible = false;
    description.style = WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX;
    description.background = ::GetSysColorBrush(COLOR_WINDOW);
    description.iconResource = IDI_APP_ICON;
    description.controls.push_back(ControlDescription{IconListView::className(), L"", kListId, 0, kListTop, kListWidth,
                                                      kListHeight, IconListView::kStyle, 0});
    if (!Window::create(description)) return false;
    keepOnMonitor();
    return true;
}

SIZE MainWindow::thumbnailSize() const { return SIZE{scaled(kThumbnailWidth), scaled(kThumbnailHeight)}; }

// Uses the work area, which leaves out the taskbar, of the nearest monitor, so a window whose
// monitor was unplugged is brought back too. At 96 DPI the initial right edge is 50 + 1051 = 1101,
// beyond a work area 1024 wide. A window that already fits is not touched.
void MainWindow::keepOnMonitor() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoW(::MonitorFromWindow(handle(), MONITOR_DEFAULTTONEAREST), &monitor)) {
        traceLastError(L"reading the work area of MainWindow's monitor");
        return;
    }
    const RECT now = bounds();
    const RECT& work = monitor.rcWork;
    const PixelRect fitted = fitIntoArea(PixelRect{now.left, now.top, now.right, now.bottom},
                                         PixelRect{work.left, work.top, work.right, work.bottom});
    if (fitted == PixelRect{now.left, now.top, now.right, now.bottom}) return;
    ::SetWindowPos(handle(), nullptr, fitted.left, fitted.top, fitted.width(), fitted.height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::onMainWindowCreated() {
    // The list is attached first because both the font and the onCreated callback need its handle.
    list_.attach(control(kListId));
    applyCaptionFont();
    if (onCreated) onCreated(*this);
}

void MainWindow::applyCaptionFont() {
    // WM_SETFONT hands over the handle without ownership, so the font has to live as long as the
    // list uses it; captionFont_ keeps it.
    UniqueFont font = createPointFont(kSimSunFace, kCaptionPoints, dpi());
    ::SendMessageW(list_.handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    captionFont_ = std::move(font);  // the list has let go of the former one
}

void MainWindow::onMainWindowCloseRequest() {
    // The window is visible whenever the user can ask it to close, so this hides it;
    // the program lives on in the background.
    toggleVisibility();
}

void MainWindow::onMainWindowResized() {
    RECT client{};
    ::GetClientRect(handle(), &client);
    // A client area lower than the title bar would give a negative height, such as 20 - 30 = -10;
    // it is held at 0.
    const int top = scaled(kListTop);
    ::MoveWindow(list_.handle(), 0, top, client.right, std::max(0L, client.bottom - top), TRUE);
}

// SW_SHOW would leave a minimized window minimized, so that case needs SW_RESTORE.
void MainWindow::bringToFront() {
    ::ShowWindow(handle(), ::IsIconic(handle()) ? SW_RESTORE : SW_SHOW);
    ::SetForegroundWindow(handle());
}

void MainWindow::onListMenuRequest(int tile) {
    // The tile's own items act on the tile right-clicked, and only then.
    menuTile_ = tile;
    menu_.setEnabled(kRenameCommand, tile != 0);
    menu_.setEnabled(kRemoveCommand, tile != 0);
    menu_.showAtCursor(handle());
}

LRESULT MainWindow::onNotify(const NMHDR& notification) {
    if (notification.hwndFrom != list_.handle()) return 0;
    if (const std::optional<LRESULT> answer = list_.answerNotification(notification)) return *answer;
    if (IconListView::isMenuRequest(notification)) onListMenuRequest(IconListView::itemOf(notification));
    if (IconListView::isDragStart(notification)) beginTileDrag(IconListView::itemOf(notification));
    if (std::optional<IconListView::EditedCaption> edited = IconListView::editedCaption(notification)) {
        // Carried out once the edit has ended: the change may show a message.
        pendingRename_ = std::move(edited);
        ::PostMessageW(handle(), kRenameTile, 0, 0);
        // The list holds no captions of its own: it shows the library's.
        return FALSE;
    }
    if (const int chosen = IconListView::chosenItem(notification); chosen && onTileChosen) onTileChosen(chosen);
    return 0;
}

void MainWindow::beginTileDrag(int tile) {
    if (!tile || !onTileMoved) return;
    draggedTile_ = tile;
    // Every mouse message until the button is let go, wherever the pointer is.
    ::SetCapture(handle());
}

int MainWindow::dropPosition(LPARAM at) const {
    POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    ::MapWindowPoints(handle(), list_.handle(), &point, 1);
    return dropBefore(list_.tileGrid(), list_.itemCount(), point.x, point.y);
}

void MainWindow::followTileDrag(LPARAM at, bool dropped) {
    const int before = dropPosition(at);
    if (!dropped) {
        list_.showInsertMark(before);
        return;
    }
    const int from = draggedTile_;
    draggedTile_ = 0;
    ::ReleaseCapture();
    list_.showInsertMark(0);
    if (onTileMoved) onTileMoved(from, before);
}

void MainWindow::takeDroppedFiles(HDROP drop) {
    std::vector<std::wstring> paths;
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring path(::DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        path.resize(::DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
        if (!path.empty()) paths.push_back(std::move(path));
    }
    ::DragFinish(drop);
    if (onFilesDropped && !paths.empty()) onFilesDropped(paths);
}

void MainWindow::paint() {
    PAINTSTRUCT ps{};
    // BeginPaint also marks the area as painted; without it Windows would send WM_PAINT again and
    // again. Only the title bar is drawn here, as the list is a child window and paints itself.
    HDC dc = ::BeginPaint(handle(), &ps);
    SkinnedFrame::paintTitleBar(handle(), dc, caption());
    ::EndPaint(handle(), &ps);
}
