#pragma once
// Whether this process runs under Wine rather than Windows: Wine's ntdll exports its
// version, Windows' does not.

#include <windows.h>

inline bool runningUnderWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}
