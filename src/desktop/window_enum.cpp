#include "desktop/window_enum.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr ULONGLONG kNoTimeLimitMs = 31536000;  // one year
constexpr int kClassNameBufferSize = 50;
// Pause after a full pass of the Z order found nothing, so that waiting does not spin.
constexpr DWORD kIdleBetweenPassesMs = 10;

BOOL CALLBACK appendRecord(HWND window, LPARAM records) {
    reinterpret_cast<std::vector<TopWindowRecord>*>(records)->push_back(TopWindowRecord{
        window, windowProcessId(window), windowThreadId(window), windowTitle(window), windowClassName(window)});
    return TRUE;  // every top-level window gets a record
}

// Lets other handlers of this thread run while the search waits. A WM_QUIT is put back
// so that the thread's message loop still ends.
void processPendingMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

bool contains(const std::string& text, const std::optional<std::string>& part) {
    return !part || text.find(*part) != std::string::npos;
}

}  // namespace

int listTopLevelWindows(std::vector<TopWindowRecord>& records) {
    ::EnumWindows(appendRecord, reinterpret_cast<LPARAM>(&records));
    return static_cast<int>(records.size());
}

DWORD windowProcessId(HWND window) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    return processId;
}

DWORD windowThreadId(HWND window) { return ::GetWindowThreadProcessId(window, nullptr); }

std::string windowTitle(HWND window) {
    const int length = std::max(::GetWindowTextLengthA(window), 0);
    std::string title(static_cast<size_t>(length) + 1, '\0');
    ::GetWindowTextA(window, title.data(), length + 1);
    title.resize(::strnlen(title.c_str(), title.size()));
    return title;
}

std::string windowClassName(HWND window) {
    char buffer[kClassNameBufferSize];
    const int copied = ::GetClassNameA(window, buffer, kClassNameBufferSize);
    return std::string(buffer, static_cast<size_t>(std::clamp(copied, 0, kClassNameBufferSize - 1)));
}

HWND findProcessWindow(DWORD processId, std::optional<std::string> titlePart, std::optional<std::string> classPart,
                       int timeLimitMs) {
    const ULONGLONG start = ::GetTickCount64();
    const LONGLONG limit = timeLimitMs == -1 ? static_cast<LONGLONG>(kNoTimeLimitMs) : timeLimitMs;
    auto elapsed = [start] { return static_cast<LONGLONG>(::GetTickCount64() - start); };

    HWND previous = nullptr;
    while (elapsed() < limit) {
        // After the last window this gives 0, and the next pass starts from the top.
        const HWND window = ::FindWindowExA(nullptr, previous, nullptr, nullptr);
        previous = window;
        processPendingMessages();
        if (!window) {
            const LONGLONG remaining = limit - elapsed();
            if (remaining > 0) {
                ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::min<LONGLONG>(remaining, kIdleBetweenPassesMs)),
                                              QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            }
            continue;
        }
        if (!::IsWindow(window) || !::IsWindowVisible(window) || windowProcessId(window) != processId) continue;
        // A window that fails a part does not end the search: a later window of the
        // same process may match.
        if (contains(windowTitle(window), titlePart) && contains(windowClassName(window), classPart)) return window;
    }
    return nullptr;
}
