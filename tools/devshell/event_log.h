#pragma once
// The log that tests read to see what was done to the shell windows: one line per event.

#include "util/unique_handle.h"

#include <string>
#include <string_view>

class EventLog {
public:
    // An empty path gives a log that writes nothing. The file is replaced.
    explicit EventLog(const std::wstring& path);

    bool failed() const { return failed_; }
    void write(std::string_view line);

private:
    UniqueFile file_;
    bool failed_ = false;
};
