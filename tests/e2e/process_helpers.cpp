/*
 * Waits for other programs by polling, and takes hold of what they show. The window and process
 * searches hand a condition to one polling loop and collect the result in captured variables. A
 * process is reached through its window, which gives the id, from which the handle for later waits
 * and termination is opened.
 */
#include "e2e/process_helpers.h"

#include "support/message_wait.h"

namespace {

constexpr DWORD kPollIntervalMs = 20;
constexpr DWORD kKillWaitMs = 5000;

}  // namespace

// The condition is tested before the clock, so it runs once even with a timeout of 0, and once
// more after the last sleep.
bool waitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        if (::GetTickCount64() >= deadline) return false;
        ::Sleep(kPollIntervalMs);
    }
}

bool heldFor(const std::function<bool()>& condition, DWORD periodMs) {
    // Waits for the opposite; a lapse that comes and goes between two polls is not seen.
    return !waitUntil([&] { return !condition(); }, periodMs);
}

bool pumpMessagesUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    return pumpUntil(condition, timeoutMs);
}

HWND waitForWindow(const wchar_t* className, const wchar_t* title, DWORD timeoutMs) {
    HWND found = nullptr;
    waitUntil([&] { return (found = ::FindWindowW(className, title)) != nullptr; }, timeoutMs);
    return found;
}

ScopedTempFile::ScopedTempFile(const wchar_t* prefix) {
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    // A result above MAX_PATH is the size needed, not a length; path_ then stays empty and the
    // destructor deletes nothing.
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    // GetTempFileNameW creates the file, which makes the name ours.
    if (length > 0 && length <= MAX_PATH && ::GetTempFileNameW(folder, prefix, 0, name) != 0) path_ = name;
}

ScopedTempFile::~ScopedTempFile() {
    if (!path_.empty()) ::DeleteFileW(path_.c_str());
}

std::wstring windowText(HWND window) {
    wchar_t text[256]{};
    ::GetWindowTextW(window, text, static_cast<int>(std::size(text)));
    return text;
}

std::optional<FoundProcess> FoundProcess::byWindowClass(const wchar_t* className, DWORD timeoutMs, DWORD notId) {
    FoundProcess found;
    const bool appeared = waitUntil(
        [&] {
            // Each search resumes behind the window just seen, so those of `notId` are passed
            // over.
            for (HWND w = ::FindWindowExW(nullptr, nullptr, className, nullptr); w;
                 w = ::FindWindowExW(nullptr, w, className, nullptr)) {
                DWORD id = 0;
                ::GetWindowThreadProcessId(w, &id);
                if (id != 0 && id != notId) {
                    found.window_ = w;
                    found.id_ = id;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    if (!appeared) return std::nullopt;
    // These rights cover waiting, reading the exit code and image path, and terminating.
    found.process_.reset(
        ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, found.id_));
    if (!found.process_) return std::nullopt;
    return found;
}

std::wstring FoundProcess::imagePath() const {
    wchar_t path[MAX_PATH]{};
    DWORD size = MAX_PATH;
    return ::QueryFullProcessImageNameW(process_.get(), 0, path, &size) ? path : L"";
}

void FoundProcess::kill() const {
    ::TerminateProcess(process_.get(), ChildProcess::kKilledExitCode);
    ::WaitForSingleObject(process_.get(), kKillWaitMs);
}
