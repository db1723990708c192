#pragma once
// The user's DPI setting (LogPixels) for programs started from now on: Wine takes the
// DPI from it when a program starts. The former setting comes back with the object.

#include <windows.h>

class ScopedLogPixels {
public:
    explicit ScopedLogPixels(DWORD dpi) {
        DWORD size = sizeof(former_);
        hadFormer_ = ::RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", RRF_RT_REG_DWORD, nullptr, &former_,
                                    &size) == ERROR_SUCCESS;
        set_ = write(dpi);
    }
    ~ScopedLogPixels() {
        if (hadFormer_) write(former_);
        else ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels");
    }
    ScopedLogPixels(const ScopedLogPixels&) = delete;
    ScopedLogPixels& operator=(const ScopedLogPixels&) = delete;
    bool set() const { return set_; }

private:
    static constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
    static bool write(DWORD dpi) {
        return ::RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", REG_DWORD, &dpi, sizeof(dpi)) ==
               ERROR_SUCCESS;
    }
    DWORD former_ = 0;
    bool hadFormer_ = false;
    bool set_ = false;
};
