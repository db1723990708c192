/*
 * Creates the engine's windows and routes what arrives at them to a listener. Both kinds share one
 * class and one window procedure, which finds the listener through a pointer kept in the window's
 * user data from WM_NCCREATE until detachVideoWindow clears it. From then on nothing is reported
 * and painting falls back to the idle picture. State changes and tasks travel as private messages,
 * so they are handled on the thread that owns the window: state changes are posted and return at
 * once, tasks are sent and waited for.
 */
#include "engine/media_video_window.h"

#include "engine/outputs/idle_picture.h"
#include "engine/outputs/video_window_dc.h"
#include "engine/outputs/video_window_requests.h"
#include "util/trace.h"
#include "util/window_class.h"

namespace {

constexpr wchar_t kClassName[] = L"ZephyrDeskVideoWindow";
constexpr UINT kRunTaskMessage = WM_APP + 1;
constexpr UINT kPlayerReportMessage = WM_APP + 2;
constexpr UINT kStateChangedMessage = WM_APP + 3;

VideoWindowListener* listenerOf(HWND window) {
    return reinterpret_cast<VideoWindowListener*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Out of its parent and back, layered all the while: hidden meanwhile, so that it never
// shows as a window of its own.
void reparentLayeredFirst(HWND window) {
    const HWND parent = ::GetParent(window);
    if (!parent || !(::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) return;
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
    // The sibling just above is noted before the window leaves its parent, so that the last step
    // can put it back at the same depth; null means it was the topmost one.
    const HWND above = ::GetWindow(window, GW_HWNDPREV);
    // Read before hiding, so it is the child style to return to. It is put back without
    // WS_VISIBLE, and only the final SWP_SHOWWINDOW shows the window again, at its old place.
    const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
    ::ShowWindow(window, SW_HIDE);
    ::SetParent(window, nullptr);
    ::SetWindowLongPtrW(window, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_CHILD | WS_VISIBLE)) | WS_POPUP);
    ::SetWindowLongPtrW(window, GWL_EXSTYLE, ::GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
    if (!::SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA)) traceLastError(L"making the video window layered");
    ::SetWindowLongPtrW(window, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VISIBLE));
    // On failure the window stays hidden, and the final placement is skipped because `bounds`
    // holds parent coordinates, which mean nothing for a window without that parent.
    if (!::SetParent(window, parent)) {
        traceLastError(L"putting the video window back into its parent");
        return;
    }
    ::SetWindowPos(window, above ? above : HWND_TOP, bounds.left, bounds.top, bounds.right - bounds.left,
                   bounds.bottom - bounds.top, SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
}

void paint(HWND window, VideoWindowListener* listener) {
    PAINTSTRUCT paint{};
    // BeginPaint also marks the area as painted. It is called even without a listener, since
    // Windows would otherwise send WM_PAINT again and again.
    HDC dc = ::BeginPaint(window, &paint);
    RECT client{};
    ::GetClientRect(window, &client);
    if (dc && listener) listener->paintVideoWindow(window, dc, client);
    else if (dc) paintIdlePicture(dc, client, nullptr);
    ::EndPaint(window, &paint);
}

LRESULT CALLBACK videoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // The listener arrives as the last argument of CreateWindowExW. A message that comes
        // before this one finds a null listener, one reason why the cases below check for it.
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    VideoWindowListener* listener = listenerOf(window);
    switch (message) {
    // lParam points to the caller's own function object, which stays alive because SendMessageW
    // holds the caller until this returns. The result 1 tells runOnVideoWindowThread that the task
    // ran.
    case kRunTaskMessage:
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 1;
    case kPlayerReportMessage:
        if (listener) listener->onPlayerReport(wParam, static_cast<PlayerReport>(lParam));
        return 0;
    case kOtherLayeringMessage:
        reparentLayeredFirst(window);
        return 0;
    case kFreshWindowMessage:
        if (listener) listener->onFreshVideoWindowWanted(window);
        return 0;
    case kStateChangedMessage:
        // The routine may destroy the engine and this window: nothing of either is used
        // after it.
        if (const APlayerNotify routine = listener ? listener->notificationRoutine() : nullptr) {
            routine(static_cast<int>(wParam), static_cast<int>(lParam));
        }
        return 0;
    case WM_TIMER:
        if (listener) listener->onVideoWindowTimer(static_cast<VideoWindowTimer>(wParam));
        return 0;
    case WM_SIZE:
        if (listener) listener->onVideoWindowResized(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT covers every pixel, and the video must not flicker
    case WM_PAINT:
        paint(window, listener);
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;  // a wallpaper never takes the focus
    case WM_DESTROY:
        if (listener) listener->onVideoWindowDestroyed(window);
        break;
    // The last message a window gets: the listener is let go here, after WM_DESTROY has been
    // reported to it.
    case WM_NCDESTROY:
        detachVideoWindow(window);
        break;
    default:
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

bool registerVideoWindowClass() {
    WNDCLASSEXW windowClass{};
    // A change of width or height repaints the whole window, not just the newly uncovered strip.
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = videoWindowProc;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    return registerWindowClass(windowClass);
}

}  // namespace

UniqueWindow createVideoWindow(HWND parent, const RECT& bounds, VideoWindowListener* listener) {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    if (!registerVideoWindowClass()) return {};
    // A top-level one is made hidden and then shown without activation: made visible, it
    // would be activated (WS_EX_NOACTIVATE only keeps clicks from doing that) and take the
    // keyboard from the window the user works in.
    const DWORD style = (parent ? WS_CHILD | WS_VISIBLE : WS_POPUP) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // A tool window has no taskbar button.
    const DWORD extendedStyle = parent ? 0 : WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    UniqueWindow window(::CreateWindowExW(extendedStyle, kClassName, L"", style, bounds.left, bounds.top,
                                          bounds.right - bounds.left, bounds.bottom - bounds.top, parent, nullptr,
                                          instance, listener));
    if (!window) {
        traceLastError(L"creating the video window");
    } else if (!parent) {
        ::ShowWindow(window.get(), SW_SHOWNOACTIVATE);
    }
    return window;
}

UniqueWindow createMessageWindow(VideoWindowListener* listener) {
    if (!registerVideoWindowClass()) return {};
    UniqueWindow window(::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                          ::GetModuleHandleW(nullptr), listener));
    if (!window) traceLastError(L"creating the playback engine's message window");
    return window;
}

// Takes effect from the next message on: videoWindowProc reads the pointer once at its start, so a
// message already being handled keeps the listener it found.
void detachVideoWindow(HWND window) {
    if (window) ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}

UINT playerReportMessage() { return kPlayerReportMessage; }

// The states travel in wParam and lParam and are cast back to int on arrival: a change from 3 to 4
// calls the routine with (3, 4).
bool postStateChange(HWND window, int previousState, int newState) {
    return ::PostMessageW(window, kStateChangedMessage, static_cast<WPARAM>(previousState),
                          static_cast<LPARAM>(newState)) != FALSE;
}

// Called on the owning thread, the task runs directly inside SendMessageW; from another thread the
// call blocks until the owner takes the message. For a window that is gone SendMessageW returns 0,
// hence false.
bool runOnVideoWindowThread(HWND window, const std::function<void()>& task) {
    return ::SendMessageW(window, kRunTaskMessage, 0, reinterpret_cast<LPARAM>(&task)) == 1;
}

// A Windows timer repeats until it is killed, whatever its kind. Starting a kind that is already
// running on the window replaces it, and its period begins anew.
void startVideoWindowTimer(HWND window, VideoWindowTimer timer, UINT periodMs) {
    ::SetTimer(window, static_cast<UINT_PTR>(timer), periodMs, nullptr);
}

void stopVideoWindowTimer(HWND window, VideoWindowTimer timer) { ::KillTimer(window, static_cast<UINT_PTR>(timer)); }
