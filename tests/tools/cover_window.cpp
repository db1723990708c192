// A plain window of another program for the tests: covers the screen (maximised) or a
// given rectangle until it is closed. Maximised on the primary monitor, or on the
// monitor that holds the point given. With "hole" last, a square at its centre is cut out
// of its shape: the desktop there stays in sight although the window, as the window list
// reports it, covers it all.
//
//   cover_window maximized [<x> <y>] [hole]
//   cover_window <left> <top> <width> <height> [hole]

#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr int kHoleSize = 120;
constexpr UINT_PTR kKeepCoveringTimer = 1;
constexpr UINT kKeepCoveringMs = 100;

// Under Wine on Xinerama screens a maximised window was seen to end up smaller than its
// monitor some time after it was shown: the monitor it is to cover is checked again.
RECT coverArea{};
bool withHole = false;

void cutHole(HWND window);

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kKeepCoveringTimer) {
        RECT now{};
        ::GetWindowRect(window, &now);
        RECT both{};
        ::UnionRect(&both, &now, &coverArea);
        if (!::EqualRect(&both, &now)) {
            ::SetWindowPos(window, nullptr, coverArea.left, coverArea.top, coverArea.right - coverArea.left,
                           coverArea.bottom - coverArea.top, SWP_NOZORDER | SWP_NOACTIVATE);
            if (withHole) cutHole(window);
        }
        return 0;
    }
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void cutHole(HWND window) {
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    HRGN shape = ::CreateRectRgn(0, 0, width, height);
    HRGN hole = ::CreateRectRgn((width - kHoleSize) / 2, (height - kHoleSize) / 2, (width + kHoleSize) / 2,
                                (height + kHoleSize) / 2);
    ::CombineRgn(shape, shape, hole, RGN_DIFF);
    ::DeleteObject(hole);
    if (!::SetWindowRgn(window, shape, TRUE)) ::DeleteObject(shape);  // the window owns it otherwise
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    std::vector<std::wstring> args(argv + 1, argv + argc);
    withHole = !args.empty() && args.back() == L"hole";
    if (withHole) args.pop_back();
    const bool maximized = !args.empty() && args.front() == L"maximized";
    if (maximized ? args.size() != 1 && args.size() != 3 : args.size() != 4) return 2;

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
    windowClass.lpszClassName = L"ZephyrDeskTestCover";
    ::RegisterClassExW(&windowClass);
    // Maximised, made as large as its monitor as well, and made so again once shown:
    // whether a window manager honours the maximised state (Wine on a bare X server may
    // not, or gives it less than the monitor), it then covers the monitor.
    int left = 0, top = 0, width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    if (maximized && args.size() == 3) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        const POINT at{_wtoi(args[1].c_str()), _wtoi(args[2].c_str())};
        if (!::GetMonitorInfoW(::MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &monitor)) return 1;
        left = monitor.rcMonitor.left;
        top = monitor.rcMonitor.top;
        width = monitor.rcMonitor.right - left;
        height = monitor.rcMonitor.bottom - top;
    } else if (!maximized) {
        left = _wtoi(args[0].c_str());
        top = _wtoi(args[1].c_str());
        width = _wtoi(args[2].c_str());
        height = _wtoi(args[3].c_str());
    }
    HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"cover", WS_OVERLAPPEDWINDOW, left, top,
                                    width, height, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ::ShowWindow(window, maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    if (maximized) {
        coverArea = RECT{left, top, left + width, top + height};
        ::SetTimer(window, kKeepCoveringTimer, kKeepCoveringMs, nullptr);
    }
    if (withHole) cutHole(window);
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
    return 0;
}
