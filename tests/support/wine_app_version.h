#pragma once
// Wine's per-program setting of the Windows version it reports to that program
// (HKCU\Software\Wine\AppDefaults\<exe>\Version: "win7", "win10", …); removed again
// with the object. Outside Wine the key is harmless and unused.

#include "util/unique_handle.h"

#include <string>

class ScopedWineAppVersion {
public:
    ScopedWineAppVersion(const std::wstring& executableName, const wchar_t* version)
        : keyPath_(L"Software\\Wine\\AppDefaults\\" + executableName) {
        HKEY key = nullptr;
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, keyPath_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                              nullptr) != ERROR_SUCCESS) {
            return;
        }
        UniqueRegKey owned(key);
        const DWORD bytes = static_cast<DWORD>((wcslen(version) + 1) * sizeof(wchar_t));
        set_ = ::RegSetValueExW(key, L"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version), bytes) ==
               ERROR_SUCCESS;
    }
    ~ScopedWineAppVersion() { ::RegDeleteKeyW(HKEY_CURRENT_USER, keyPath_.c_str()); }
    ScopedWineAppVersion(const ScopedWineAppVersion&) = delete;
    ScopedWineAppVersion& operator=(const ScopedWineAppVersion&) = delete;
    bool set() const { return set_; }

private:
    std::wstring keyPath_;
    bool set_ = false;
};
