/*
 * Reads back what an installation left on the machine: its uninstall entry in the registry, a
 * program's version, a shortcut's target and the files in a folder. The functions share no state
 * and can be called in any order. Failures are not reported as errors but come back as nullopt, an
 * empty string, an empty map, zero or false, so a comparison with an expected value fails by
 * itself.
 */
#include "install/install_probe.h"

#include "util/com_apartment.h"
#include "util/file_io.h"

#include <objbase.h>
#include <shlobj.h>
#include <wrl/client.h>

#include <vector>

namespace {

// Gives an empty string for a missing value, one that is not a string, or one that does not fit
// into 1024 characters with its terminator. The size passed is in bytes, not characters.
std::wstring stringValue(HKEY key, const wchar_t* name) {
    wchar_t data[1024]{};
    DWORD size = sizeof(data);
    if (::RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS) return {};
    return data;
}

// A missing value gives 0, the same as a stored 0.
DWORD dwordValue(HKEY key, const wchar_t* name) {
    DWORD data = 0;
    DWORD size = sizeof(data);
    ::RegGetValueW(key, nullptr, name, RRF_RT_REG_DWORD, nullptr, &data, &size);
    return data;
}

// Goes down the tree depth first and keys each file by its path below root: with relative "lang",
// the file "en.txt" is stored as "lang\en.txt". Empty folders leave no trace in the map.
void collectFiles(const std::wstring& root, const std::wstring& relative, std::map<std::wstring, std::string>& out) {
    WIN32_FIND_DATAW found{};
    const std::wstring folder = relative.empty() ? root : root + L"\\" + relative;
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        // Following these two entries would recurse into the same folder or its parent without
        // end.
        if (name == L"." || name == L"..") continue;
        const std::wstring path = relative.empty() ? name : relative + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            collectFiles(root, path, out);
        } else {
            out[path] = readWholeFile(root + L"\\" + path);
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

}  // namespace

std::optional<UninstallEntry> uninstallEntry() {
    HKEY key = nullptr;
    // Only a missing or unreadable key gives nullopt; a value missing inside it just leaves its
    // field empty or 0.
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    UninstallEntry entry;
    entry.displayName = stringValue(key, L"DisplayName");
    entry.displayVersion = stringValue(key, L"DisplayVersion");
    entry.publisher = stringValue(key, L"Publisher");
    entry.displayIcon = stringValue(key, L"DisplayIcon");
    entry.installLocation = stringValue(key, L"InstallLocation");
    entry.uninstallString = stringValue(key, L"UninstallString");
    entry.estimatedSizeKb = dwordValue(key, L"EstimatedSize");
    ::RegCloseKey(key);
    return entry;
}

std::wstring fileVersion(const std::wstring& path) {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<char> info(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    if (!::GetFileVersionInfoW(path.c_str(), 0, size, info.data()) ||
        !::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize) || !fixed) {
        return {};
    }
    return std::to_wstring(HIWORD(fixed->dwProductVersionMS)) + L"." + std::to_wstring(LOWORD(fixed->dwProductVersionMS)) +
           L"." + std::to_wstring(HIWORD(fixed->dwProductVersionLS));
}

std::wstring shortcutTarget(const std::wstring& linkPath) {
    // Declared before the COM pointers so that they are released before it is destroyed.
    const ComApartment apartment;
    Microsoft::WRL::ComPtr<IShellLinkW> link;
    Microsoft::WRL::ComPtr<IPersistFile> file;
    wchar_t target[MAX_PATH]{};
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link))) ||
        FAILED(link.As(&file)) || FAILED(file->Load(linkPath.c_str(), STGM_READ)) ||
        FAILED(link->GetPath(target, MAX_PATH, nullptr, 0))) {
        return {};
    }
    return target;
}

std::map<std::wstring, std::string> folderFiles(const std::wstring& folder) {
    std::map<std::wstring, std::string> files;
    collectFiles(folder, L"", files);
    return files;
}

std::wstring shellFolder(int csidl) {
    wchar_t path[MAX_PATH]{};
    if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return path;
}

// True for folders as well as files.
bool fileExists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
