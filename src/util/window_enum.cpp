#include "util/window_enum.h"

#include "util/ansi_text.h"
#include "util/message_pump.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxTitleLength = 1024;

constexpr ULONGLONG kNoTimeLimitMs = 31536000;  // one year
constexpr int kClassNameBufferSize = 50;
// Pause after a full pass of the Z order found nothing, so that waiting does not spin.
constexpr DWORD kIdleBetweenPassesMs = 10;

BOOL CALLBACK appendRecord(HWND window, LPARAM records) {
    reinterpret_cast<std::vector<TopWindowRecord>*>(records)->push_back(TopWindowRecord{
        window, windowProcessId(window), windowThreadId(window), windowTitle(window), windowClassName(window)});
    return TRUE;  // every top-level window gets a record
}

// Returns early when a message arrives, so waiting never delays this thread's handlers.
void waitForMessages(DWORD timeoutMs) {
    ::MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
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
    // The stored text, read without sending WM_GETTEXT: a snapshot must not wait on a
    // window whose thread is busy (GetWindowText sends to windows of this process).
    // For other programs' windows this is what GetWindowText returns as well.
    std::wstring title(kMaxTitleLength, L'\0');
    title.resize(static_cast<size_t>(std::max(::InternalGetWindowText(window, title.data(), kMaxTitleLength), 0)));
    return narrowToAnsi(title);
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
        pumpMessages();
        if (!window) {
            const LONGLONG remaining = limit - elapsed();
            if (remaining > 0) waitForMessages(static_cast<DWORD>(std::min<LONGLONG>(remaining, kIdleBetweenPassesMs)));
            continue;
        }
        if (!::IsWindow(window) || !::IsWindowVisible(window) || windowProcessId(window) != processId) continue;
        // A window that fails a part does not end the search: a later window of the
        // same process may match.
        if (contains(windowTitle(window), titlePart) && contains(windowClassName(window), classPart)) return window;
    }
    return nullptr;
}
