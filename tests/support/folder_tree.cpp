/*
 * Deletes a folder tree depth first: the path is made absolute, checked and prefixed, then a
 * directory's entries go before the directory itself, which must be empty to be removed. Deletion
 * failures are not reported; what resists stays, along with its parent folders.
 */
#include "support/folder_tree.h"

#include "util/unique_handle.h"

#include <windows.h>

#include <cwctype>
#include <vector>

namespace {

// "X:\name…": a folder below a drive's root, never the root itself nor a relative path.
bool isBelowDriveRoot(const std::wstring& path) {
    return path.size() > 3 && std::iswalpha(path[0]) && path[1] == L':' && path[2] == L'\\' && path[3] != L'\\';
}

struct Entry {
    std::wstring name;
    DWORD attributes = 0;
};

// Lists the whole folder before the caller deletes anything; a folder that cannot be searched
// gives an empty list.
std::vector<Entry> entriesOf(const std::wstring& extendedFolder) {
    std::vector<Entry> entries;
    WIN32_FIND_DATAW found{};
    UniqueFindHandle search(::FindFirstFileW((extendedFolder + L"\\*").c_str(), &found));
    if (!search) return entries;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") entries.push_back(Entry{name, found.dwFileAttributes});
    } while (::FindNextFileW(search.get(), &found));
    return entries;
}

// Attributes are reset first because DeleteFileW refuses read-only files.
void removeTree(const std::wstring& extendedPath, DWORD attributes) {
    ::SetFileAttributesW(extendedPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // A junction carries both flags; descending would empty its target.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !link) {
        for (const Entry& entry : entriesOf(extendedPath)) removeTree(extendedPath + L"\\" + entry.name, entry.attributes);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        ::RemoveDirectoryW(extendedPath.c_str());
    } else {
        ::DeleteFileW(extendedPath.c_str());
    }
}

}  // namespace

void removeFolderTree(const std::wstring& folder) {
    // Normalised first: the extended form takes no "." or ".." and no "/".
    std::wstring full(32768, L'\0');
    const DWORD length = ::GetFullPathNameW(folder.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size()) return;
    full.resize(length);
    while (full.size() > 3 && full.back() == L'\\') full.pop_back();
    // Both forms count: a relative `folder` would resolve against the current directory, and
    // "C:\a\.." passes as given but becomes "C:\", whose 3 characters fail.
    if (!isBelowDriveRoot(folder) || !isBelowDriveRoot(full)) return;
    const std::wstring path = L"\\\\?\\" + full;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    removeTree(path, attributes);
}
