#include "util/windows_version.h"

#include <windows.h>

WindowsVersionNumbers windowsVersionNumbers() {
    using RtlGetNtVersionNumbersFn = void(WINAPI*)(DWORD* major, DWORD* minor, DWORD* build);
    WindowsVersionNumbers numbers;
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    const auto get = ntdll ? reinterpret_cast<RtlGetNtVersionNumbersFn>(
                                 reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetNtVersionNumbers")))
                           : nullptr;
    if (!get) return numbers;
    DWORD major = 0, minor = 0, build = 0;
    get(&major, &minor, &build);
    numbers.major = major;
    numbers.minor = minor;
    numbers.build = build & 0xFFFF;
    return numbers;
}
