/*
 * Makes a uniquely named folder for a test, reads and writes files in it, and deletes the tree in
 * the destructor. The default constructor passes the system's temporary directory to the other
 * constructor, which picks the name. Reading, writing and listing then work from the stored path.
 */
#include "win/temp_folder.h"

#include "support/folder_tree.h"
#include "util/unique_handle.h"
#include "util/file_io.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// A folder that cannot be searched, such as one not there yet, gives an empty list.
std::vector<std::wstring> entriesOf(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry{};
    UniqueFindHandle search(::FindFirstFileW((folder + L"\\*").c_str(), &entry));
    if (!search) return names;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (::FindNextFileW(search.get(), &entry));
    std::sort(names.begin(), names.end());
    return names;
}

std::wstring temporaryDirectory() {
    wchar_t base[MAX_PATH + 1]{};
    ::GetTempPathW(MAX_PATH, base);
    return base;
}

}  // namespace

TempFolder::TempFolder() : TempFolder(temporaryDirectory()) {}

TempFolder::TempFolder(const std::wstring& base) {
    // Shared by all folders of the process, while the process id keeps parallel runs apart:
    // process 1234 in C:\T gets C:\T\zephyr-test-1234-0, then -1.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = base + (base.empty() || base.back() == L'\\' ? L"" : L"\\") + L"zephyr-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                std::to_wstring(counter++);
        // Creation fails on an existing name, so success proves the folder is new.
        if (::CreateDirectoryW(path_.c_str(), nullptr)) return;
    }
}

TempFolder::~TempFolder() { removeFolderTree(path_); }

void TempFolder::writeFile(std::wstring_view name, std::string_view bytes) const {
    replaceFileAtomically(file(name), bytes);
}

std::string TempFolder::readFile(std::wstring_view name) const { return readWholeFile(file(name)); }

std::wstring TempFolder::listingOf(const std::wstring& folder) {
    std::wstring out;
    for (const std::wstring& name : entriesOf(folder)) out += (out.empty() ? L"" : L" ") + name;
    return out;
}
