/*
 * Writes a per-user registry value that Wine looks up by this executable's file name; any failure
 * silently leaves it unwritten.
 */
#include "wine_setup.h"

#include "util/running_under_wine.h"
#include "util/unique_handle.h"

#include <string>

namespace {

std::wstring executableName() {
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut short.
    if (length == 0 || length >= MAX_PATH) return {};
    const std::wstring full(path, length);
    // Without a separator, npos + 1 wraps to 0 and keeps everything.
    return full.substr(full.find_last_of(L"\\/") + 1);
}

}  // namespace

void keepWineFromManagingWindows() {
    if (!runningUnderWine()) return;
    const std::wstring name = executableName();
    if (name.empty()) return;
    const std::wstring keyPath = L"Software\\Wine\\AppDefaults\\" + name + L"\\X11 Driver";
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return;
    }
    UniqueRegKey owned(key);
    // An array, so sizeof includes the terminator REG_SZ needs: 4 bytes.
    static constexpr wchar_t kNo[] = L"N";
    ::RegSetValueExW(key, L"Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(kNo), sizeof(kNo));
}
