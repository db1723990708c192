#include "shell_desktop.h"

#include "desktop_paint.h"
#include "screen_pixel.h"
#include "shell_restart.h"

#include <initializer_list>
#include <string>

namespace {

// Undocumented message to which the shell answers by creating its WorkerW windows.
constexpr UINT kSpawnWorkerMessage = 0x052C;
constexpr UINT_PTR kExitTimerId = 1;
// Wine also restacks newly shown windows some time after the fact, without any message
// to the window; a periodic check puts the desktop back in order.
constexpr UINT_PTR kOrderTimerId = 2;
constexpr UINT kOrderCheckMs = 100;
constexpr int kIconViewId = 1;

constexpr const wchar_t* kWindowClasses[] = {L"Progman", L"SHELLDLL_DefView", L"SysListView32", L"WorkerW"};

constexpr DWORD kTopLevelStyle = WS_POPUP | WS_CLIPCHILDREN;
constexpr DWORD kTopLevelExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// Gives the window the shape of the icons, so that what lies behind it shows around them.
void clipToIcons(HWND window) {
    UniqueRegion region = fakeIconsRegion();
    if (region && ::SetWindowRgn(window, region.get(), TRUE)) region.release();  // the window owns it now
}

// The shell's desktop windows span every monitor: their corner is that of the top-left
// monitor, which lies at negative coordinates when a monitor is left of or above the
// primary one.
RECT virtualScreen() {
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN), top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

RECT clientRectOf(HWND window) {
    RECT rect{};
    ::GetClientRect(window, &rect);
    return rect;
}

}  // namespace

ShellDesktop::~ShellDesktop() { destroyDesktopWindows(); }

void ShellDesktop::destroyDesktopWindows() {
    // Windows are hidden on their way out: that is no hide to log.
    iconWorker_.tracked = wallpaperWorker_.tracked = false;
    // Progman takes its owned and child windows with it; the icon worker is on its own.
    for (ShellWindow* window : {&iconWorker_, &programManager_}) {
        if (window->handle) ::DestroyWindow(window->handle);
    }
}

bool ShellDesktop::create(HINSTANCE instance) {
    instance_ = instance;
    for (const wchar_t* className : kWindowClasses) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = className;
        if (!::RegisterClassExW(&windowClass)) return false;
    }
    startedAt_ = ::GetTickCount64();
    if (!createDesktopWindows()) return false;
    armExitTimer();
    return true;
}

// The timer lives on Progman, so a restart arms it again for the time that is left.
void ShellDesktop::armExitTimer() {
    if (!options_.exitAfterMs) return;
    const ULONGLONG elapsed = ::GetTickCount64() - startedAt_;
    const ULONGLONG left = elapsed < *options_.exitAfterMs ? *options_.exitAfterMs - elapsed : 0;
    ::SetTimer(programManager_.handle, kExitTimerId, static_cast<UINT>(left), nullptr);
}

void ShellDesktop::restart() {
    log_.write("restart");
    restarting_ = true;  // Progman's end is not the end of devshell this time
    destroyDesktopWindows();
    restarting_ = false;
    workersCreated_ = false;
    if (!createDesktopWindows()) {
        ::PostQuitMessage(1);
        return;
    }
    armExitTimer();
    broadcastTaskbarCreated();
}

bool ShellDesktop::createDesktopWindows() {
    // Untitled until the icons are in place: a search for class and title finds it complete.
    if (!createWindow(programManager_, L"Progman", L"", kTopLevelStyle, nullptr)) return false;
    // The icons live in Progman until 0x052C moves them (Windows 10 layout).
    if (!createWindow(defView_, L"SHELLDLL_DefView", L"", kChildStyle, programManager_.handle) ||
        !createWindow(iconView_, L"SysListView32", L"FolderView", kChildStyle, defView_.handle)) {
        return false;
    }
    ::SetWindowLongPtrW(iconView_.handle, GWLP_ID, kIconViewId);
    clipToIcons(defView_.handle);

    keepTopLevelOrder();
    if (!::SetWindowTextW(programManager_.handle, L"Program Manager")) return false;
    ::SetTimer(programManager_.handle, kOrderTimerId, kOrderCheckMs, nullptr);
    return true;
}

bool ShellDesktop::createWindow(ShellWindow& target, const wchar_t* className, const wchar_t* title, DWORD style,
                                HWND parent) {
    const bool child = (style & WS_CHILD) != 0;
    const RECT area = child ? clientRectOf(parent) : virtualScreen();
    // For a top-level window `parent` is the owner.
    target.handle = ::CreateWindowExW(child ? 0 : kTopLevelExStyle, className, title, style, area.left, area.top,
                                      area.right - area.left, area.bottom - area.top, parent, nullptr, instance_,
                                      &target);
    // Created hidden and shown without activation: under Wine an activated window
    // rises to the top of the Z order.
    if (target.handle && !child) ::ShowWindow(target.handle, SW_SHOWNOACTIVATE);
    return target.handle != nullptr;
}

// The layout of the chosen Windows version, made once: the shell ignores later requests,
// except that Windows 7 makes its worker again after a wallpaper program closed it.
void ShellDesktop::createWorkers() {
    const bool remakeClosedWorker =
        options_.layout == ShellLayout::Windows7 && workersCreated_ && !wallpaperWorker_.handle;
    if (workersCreated_ && !remakeClosedWorker) return;
    workersCreated_ = true;
    const HWND progman = programManager_.handle;
    switch (options_.layout) {
        case ShellLayout::Windows7:
            // Wallpaper programs close this one and draw into Progman.
            createWindow(wallpaperWorker_, L"WorkerW", L"", kTopLevelStyle, progman);
            break;
        case ShellLayout::Windows10:
            // Owned by Progman, so GetParent gives Progman. Made before the icons' worker,
            // so that the X server, which stacks each newly shown window on top, has the
            // icons above it.
            createWindow(wallpaperWorker_, L"WorkerW", L"", kTopLevelStyle, progman);
            if (createWindow(iconWorker_, L"WorkerW", L"", kTopLevelStyle, nullptr)) {
                clipToIcons(iconWorker_.handle);
                ::SetParent(defView_.handle, iconWorker_.handle);
            }
            break;
        case ShellLayout::Windows11:
            if (createWindow(wallpaperWorker_, L"WorkerW", L"", kChildStyle, progman)) {
                ::SetWindowPos(wallpaperWorker_.handle, defView_.handle, 0, 0, 0, 0,
                               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            }
            break;
    }
    keepTopLevelOrder();
    startTracking(iconWorker_);
    startTracking(wallpaperWorker_);
}

// From the bottom: Progman, the wallpaper worker, the icon worker; other programs' windows
// above. Each window is placed relative to the one below it: HWND_BOTTOM alone does not
// do for the worker that Progman owns, which Windows keeps above its owner.
void ShellDesktop::keepTopLevelOrder() {
    if (restacking_ || !programManager_.handle) return;
    restacking_ = true;
    constexpr UINT zOrderOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    HWND below = programManager_.handle;
    if (::GetWindow(below, GW_HWNDNEXT)) ::SetWindowPos(below, HWND_BOTTOM, 0, 0, 0, 0, zOrderOnly);
    for (ShellWindow* window : {&wallpaperWorker_, &iconWorker_}) {
        if (!window->handle || !isTopLevel(*window)) continue;
        const HWND above = ::GetWindow(below, GW_HWNDPREV);
        if (above != window->handle) ::SetWindowPos(window->handle, above ? above : HWND_TOP, 0, 0, 0, 0, zOrderOnly);
        below = window->handle;
    }
    restacking_ = false;
}

// Under Wine the X server stacks a window that is shown again on top of all, and Wine's
// X11 driver passes raises to it but never lowerings. So the shell windows that belong
// above `shown` are raised again, lowest first (which puts them in the right order in X),
// and then put back at the bottom of the Z order, which X does not follow.
void ShellDesktop::raiseWindowsAbove(const ShellWindow& shown) {
    if (restacking_) return;
    restacking_ = true;
    bool above = false;
    for (ShellWindow* window : {&programManager_, &wallpaperWorker_, &iconWorker_}) {
        if (above && window->handle && isTopLevel(*window)) {
            ::SetWindowPos(window->handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        above = above || window == &shown;
    }
    restacking_ = false;
    keepTopLevelOrder();
}

bool ShellDesktop::isTopLevel(const ShellWindow& window) const {
    return (::GetWindowLongPtrW(window.handle, GWL_STYLE) & WS_CHILD) == 0;
}

void ShellDesktop::startTracking(ShellWindow& worker) {
    if (!worker.handle) return;
    worker.visible = (::GetWindowLongPtrW(worker.handle, GWL_STYLE) & WS_VISIBLE) != 0;
    worker.tracked = true;
}

void ShellDesktop::noteVisibility(ShellWindow& worker) {
    if (!worker.tracked) return;
    const bool visible = (::GetWindowLongPtrW(worker.handle, GWL_STYLE) & WS_VISIBLE) != 0;
    if (visible == worker.visible) return;
    worker.visible = visible;
    log_.write(std::string(visible ? "show " : "hide ") + (worker.role == Role::IconWorker ? "icon WorkerW" : "WorkerW"));
}

void ShellDesktop::paint(ShellWindow& self) {
    PAINTSTRUCT ps;
    const HDC dc = ::BeginPaint(self.handle, &ps);
    if (!dc) return;
    switch (self.role) {
        case Role::ProgramManager: paintWallpaper(self.handle, dc, RGB(36, 72, 120), RGB(10, 20, 40)); break;
        case Role::WallpaperWorker: paintWallpaper(self.handle, dc, RGB(70, 40, 110), RGB(20, 10, 40)); break;
        case Role::IconView: paintFakeIcons(dc); break;
        case Role::DefView:
        case Role::IconWorker: break;  // covered by their children
    }
    ::EndPaint(self.handle, &ps);
}

LRESULT CALLBACK ShellDesktop::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<ShellWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->handle = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<ShellWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->handle = nullptr;
        self->tracked = false;
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    return self->shell->handleMessage(*self, message, wParam, lParam);
}

LRESULT ShellDesktop::handleMessage(ShellWindow& self, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == shellRestartMessage() && self.role == Role::ProgramManager) {
        // Progman is destroyed in here; its ShellWindow record stays valid for the new one.
        restart();
        return 0;
    }
    if (message == screenPixelMessage() && self.role == Role::ProgramManager) return readScreenPixel(wParam, lParam);
    const bool worker = self.role == Role::IconWorker || self.role == Role::WallpaperWorker;
    switch (message) {
        case WM_DESTROY:
            self.tracked = false;
            if (self.role == Role::ProgramManager && !restarting_) ::PostQuitMessage(0);
            return 0;
        case kSpawnWorkerMessage:
            if (self.role == Role::ProgramManager) createWorkers();
            return 0;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;  // the desktop never comes to the front
        case WM_WINDOWPOSCHANGING:
            // Activation and other programs must not lift the desktop over their windows.
            if (!restacking_ && isTopLevel(self)) reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOZORDER;
            break;
        case WM_WINDOWPOSCHANGED:
            if (worker) noteVisibility(self);
            if (!isTopLevel(self)) break;
            if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW) raiseWindowsAbove(self);
            // Wine raises a window that is shown even without a Z-order change.
            keepTopLevelOrder();
            break;
        case WM_CLOSE:
            if (worker) log_.write(self.role == Role::IconWorker ? "close icon WorkerW" : "close WorkerW");
            self.tracked = false;  // its destruction is not a hide
            break;                 // DefWindowProc destroys the window
        case WM_PARENTNOTIFY:
            // A wallpaper program's window created in Progman must stay behind the icons.
            if (LOWORD(wParam) == WM_CREATE && ::GetParent(defView_.handle) == self.handle) {
                ::SetWindowPos(defView_.handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            }
            return 0;
        case WM_TIMER:
            if (self.role != Role::ProgramManager) break;
            if (wParam == kExitTimerId) ::DestroyWindow(self.handle);
            if (wParam == kOrderTimerId) keepTopLevelOrder();
            return 0;
        case WM_SETTINGCHANGE:
            // The shell paints its wallpaper anew when a program sets it.
            if (self.role == Role::ProgramManager && wParam == SPI_SETDESKWALLPAPER) {
                log_.write("wallpaper set");
                ::InvalidateRect(self.handle, nullptr, TRUE);
            }
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT covers everything that is drawn
        case WM_PAINT:
            paint(self);
            return 0;
    }
    return ::DefWindowProcW(self.handle, message, wParam, lParam);
}
