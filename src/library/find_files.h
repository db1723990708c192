#pragma once
// Listing the files of one directory that match a wildcard pattern, keeping the
// windows responsive meanwhile.

#include <string>
#include <vector>

// Replaces `names` by the bare names (ANSI bytes, no folder) of the files in
// `directory` that match `pattern` ("*.jpg"), in the order the directory search
// gives them, and returns their number. Subdirectories are not listed. A missing
// or unreadable directory gives none. The directory may end in "\" or not; an
// empty one means the root of the current drive.
//
// Every pending window message is dispatched after each file found, so window
// handlers may run before this returns.
int findFiles(const std::string& directory, const std::string& pattern, std::vector<std::string>& names);
