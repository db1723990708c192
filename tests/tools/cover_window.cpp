// A plain window of another program for the tests: covers the screen (maximised) or a
// given rectangle until it is closed.
//
//   cover_window maximized
//   cover_window <left> <top> <width> <height>

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace {

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    const bool maximized = argc == 2 && std::wcscmp(argv[1], L"maximized") == 0;
    if (!maximized && argc != 5) return 2;

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
    windowClass.lpszClassName = L"ZephyrDeskTestCover";
    ::RegisterClassExW(&windowClass);
    // Made as large as the primary monitor as well: whether a window manager honours
    // the maximised state (Wine on a bare X server may not), it then covers the screen.
    int left = 0, top = 0, width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    if (!maximized) {
        left = _wtoi(argv[1]);
        top = _wtoi(argv[2]);
        width = _wtoi(argv[3]);
        height = _wtoi(argv[4]);
    }
    HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"cover", WS_OVERLAPPEDWINDOW, left, top,
                                    width, height, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ::ShowWindow(window, maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
    return 0;
}
