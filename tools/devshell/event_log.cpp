#include "event_log.h"

EventLog::EventLog(const std::wstring& path) {
    if (path.empty()) return;
    // Readers poll the file while devshell runs, so it stays shared and unbuffered.
    file_.reset(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    failed_ = !file_;
}

void EventLog::write(std::string_view line) {
    if (!file_) return;
    const std::string text = std::string(line) + "\n";
    DWORD written = 0;
    ::WriteFile(file_.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}
