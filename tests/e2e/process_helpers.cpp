#include "e2e/process_helpers.h"

#include "support/message_wait.h"

namespace {

constexpr DWORD kPollIntervalMs = 20;

}  // namespace

bool waitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        if (::GetTickCount64() >= deadline) return false;
        ::Sleep(kPollIntervalMs);
    }
}

bool heldFor(const std::function<bool()>& condition, DWORD periodMs) {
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
