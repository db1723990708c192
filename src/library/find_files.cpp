/*
 * Builds a wide-character search path from the ANSI directory and pattern, then collects matching
 * file names while dispatching pending messages after each one.
 */
#include "library/find_files.h"

#include "util/unique_handle.h"
#include "util/ansi_text.h"
#include "util/message_pump.h"

#include <windows.h>

int findFiles(const std::string& directory, const std::string& pattern, std::vector<std::string>& names) {
    names.clear();
    // Judged on characters, not bytes: a double-byte character may end in 0x5C.
    std::wstring query = widenAnsi(directory);
    // "D:\v" with "*.jpg" becomes "D:\v\*.jpg"; an empty directory becomes "\*.jpg", the root of
    // the current drive.
    if (query.empty() || query.back() != L'\\') query += L'\\';
    query += widenAnsi(pattern);

    WIN32_FIND_DATAW entry{};
    UniqueFindHandle search(::FindFirstFileW(query.c_str(), &entry));
    if (!search) return 0;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        names.push_back(narrowToAnsi(entry.cFileName));
        pumpMessages();
    } while (::FindNextFileW(search.get(), &entry));
    return static_cast<int>(names.size());
}
