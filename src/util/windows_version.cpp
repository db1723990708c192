#include "util/windows_version.h"

namespace {

// Undocumented but present in ntdll since XP.
using RtlGetNtVersionNumbersFn = void(WINAPI*)(DWORD* major, DWORD* minor, DWORD* build);

}  // namespace

WindowsVersion windowsVersion() {
    WindowsVersion version;
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    const auto getNumbers = ntdll ? reinterpret_cast<RtlGetNtVersionNumbersFn>(
                                        reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetNtVersionNumbers")))
                                  : nullptr;
    if (getNumbers) getNumbers(&version.major, &version.minor, &version.build);
    return version;
}
