#include "support/screen_colour.h"

#include "devshell/screen_pixel.h"
#include "support/dev_shell.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Long enough for a busy machine; a reader that does not answer is not waited for.
constexpr UINT kReadTimeoutMs = 5000;
constexpr DWORD kReaderStartTimeoutMs = 20000;

// A devshell screen reader for this process (it ends with it); null when it did not come up.
HWND startScreenReader() {
    static const std::optional<ChildProcess> reader = ChildProcess::start(
        devShellExecutable(), {L"--screen-reader=" + std::to_wstring(::GetCurrentProcessId())});
    HWND found = nullptr;
    if (reader) {
        waitUntil([&] { return (found = ::FindWindowExW(HWND_MESSAGE, nullptr, kScreenReaderClass, nullptr)); },
                  kReaderStartTimeoutMs);
    }
    return found;
}

// The window of another process that reads the screen for this one: devshell's Progman
// while devshell runs, else a screen reader started once. Under Wine a read of the screen
// in this process could hang for good beside Direct3D presenting in this process
// (devshell/screen_pixel.h): the engine's tests present in windows of their own.
HWND screenReadingWindow() {
    const HWND shell = ::FindWindowW(L"Progman", L"Program Manager");
    DWORD process = 0;
    if (shell && ::GetWindowThreadProcessId(shell, &process) && process != ::GetCurrentProcessId()) return shell;
    static const HWND reader = startScreenReader();
    return reader;
}

std::optional<COLORREF> pixelReadElsewhere(int x, int y) {
    const HWND reader = screenReadingWindow();
    if (!reader) return std::nullopt;
    DWORD_PTR answer = 0;
    if (!::SendMessageTimeoutW(reader, screenPixelMessage(), static_cast<WPARAM>(static_cast<INT_PTR>(x)),
                               static_cast<LPARAM>(y), SMTO_NORMAL | SMTO_ABORTIFHUNG, kReadTimeoutMs,
                               &answer) ||
        !(answer & kScreenPixelRead)) {
        return std::nullopt;  // not devshell's (Windows' own shell), or it is going
    }
    return static_cast<COLORREF>(answer & 0xFFFFFF);
}

}  // namespace

Rgb screenPixel(int x, int y) {
    std::optional<COLORREF> color = pixelReadElsewhere(x, y);
    if (!color) {
        HDC screen = ::GetDC(nullptr);
        color = ::GetPixel(screen, x, y);
        ::ReleaseDC(nullptr, screen);
    }
    return {GetRValue(*color), GetGValue(*color), GetBValue(*color)};
}

Rgb screenCentrePixel() { return screenPixel(::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2); }

bool isNear(const Rgb& pixel, const Rgb& expected, int tolerance) {
    return std::abs(pixel.red - expected.red) <= tolerance && std::abs(pixel.green - expected.green) <= tolerance &&
           std::abs(pixel.blue - expected.blue) <= tolerance;
}

Rgb windowPixel(HWND window, double fx, double fy) {
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    // The -1 keeps fraction 1.0 inside the window: edges 100 and 300 give 100 + 199 = 299.
    const int x = bounds.left + static_cast<int>(fx * (bounds.right - bounds.left - 1));
    const int y = bounds.top + static_cast<int>(fy * (bounds.bottom - bounds.top - 1));
    return screenPixel(x, y);
}
