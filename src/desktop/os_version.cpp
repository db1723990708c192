/*
 * Collects version facts from several system calls and leaves the wording to osVersionName. The
 * cheap facts come first, because osVersionLookupsNeeded decides from them and the options whether
 * the product type and the registry values are worth reading. A failure in one of those extra
 * lookups leaves its fact at zero or empty, and the text is still made.
 */
#include "desktop/os_version.h"

#include "core/os_version_name.h"
#include "util/unique_handle.h"
#include "util/windows_version.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Vista and later.
using RtlGetProductInfoFn = BOOLEAN(WINAPI*)(DWORD osMajor, DWORD osMinor, DWORD spMajor, DWORD spMinor,
                                             DWORD* productType);

// Null when ntdll lacks the export, so callers must test the result. Nothing checks that Function
// matches the real signature.
template <typename Function>
Function ntdllFunction(const char* name) {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    if (!ntdll) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(ntdll, name)));
}

constexpr const char* kCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

// A string value under HKLM\...\CurrentVersion; empty when absent or unreadable.
std::string currentVersionValue(const char* valueName) {
    UniqueRegKey key;
    HKEY opened = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCurrentVersionKey, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) {
        return {};
    }
    key.reset(opened);
    DWORD type = 0;
    DWORD size = 0;
    // With no buffer this call only reports the type and the size in bytes, which includes a
    // stored terminator: "7601" with its NUL gives 5, and the resize at the end cuts the text to 4
    // characters.
    if (::RegQueryValueExA(key.get(), valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || size == 0) {
        return {};
    }
    std::string value(size, '\0');
    // Fails if the value has grown since its size was read; that too gives an empty text.
    if (::RegQueryValueExA(key.get(), valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()), &size) !=
        ERROR_SUCCESS) {
        return {};
    }
    // The stored data need not end in a NUL, or may hold several.
    value.resize(::strnlen(value.data(), size));
    return value;
}

// A 64-bit process can only run on 64-bit Windows. A 32-bit one asks whether it runs under WOW64,
// and a failed call leaves the answer at 32-bit.
bool isWindows64Bit() {
    if constexpr (sizeof(void*) == 8) {
        return true;
    } else {
        BOOL wow64 = FALSE;
        ::IsWow64Process(::GetCurrentProcess(), &wow64);
        return wow64 != FALSE;
    }
}

}  // namespace

std::string osVersionText(int* majorVersion, int* minorVersion, bool withEdition, bool withArchitecture,
                          bool withServicePack, bool withBuild) {
    OSVERSIONINFOEXA versionInfo{};
    // GetVersionExA tells the extended structure from the plain one by this size and fails without
    // it.
    versionInfo.dwOSVersionInfoSize = sizeof(versionInfo);
    if (!::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&versionInfo))) return {};

    OsVersionFacts facts;
    facts.productType = versionInfo.wProductType;
    facts.suiteMask = versionInfo.wSuiteMask;
    facts.servicePack.assign(versionInfo.szCSDVersion,
                             ::strnlen(versionInfo.szCSDVersion, sizeof(versionInfo.szCSDVersion)));

    SYSTEM_INFO systemInfo{};
    ::GetSystemInfo(&systemInfo);
    facts.processorArchitecture = systemInfo.wProcessorArchitecture;
    facts.is64BitWindows = isWindows64Bit();

    // GetVersionExA reports newer systems by what the program's manifest declares, so the numbers
    // are taken from here instead.
    const WindowsVersion numbers = windowsVersion();
    const DWORD major = numbers.major, minor = numbers.minor;
    facts.major = major;
    facts.minor = minor;
    // Keeps the low 16 bits: 0xF0001DB1 would become 0x1DB1, which is 7601. Builds up to 32767 fit
    // the signed type.
    facts.build = static_cast<std::int16_t>(numbers.build & 0xFFFF);
    facts.serverR2Metric = ::GetSystemMetrics(SM_SERVERR2);
    if (majorVersion) *majorVersion = static_cast<int>(major);
    if (minorVersion) *minorVersion = static_cast<int>(minor);

    const OsVersionOptions options{withEdition, withArchitecture, withServicePack, withBuild};
    const OsVersionLookups lookups = osVersionLookupsNeeded(facts, options);
    if (lookups.productInfo) {
        DWORD productType = 0;
        if (auto getProductInfo = ntdllFunction<RtlGetProductInfoFn>("RtlGetProductInfo")) {
            getProductInfo(major, minor, 0, 0, &productType);
        }
        facts.productInfoType = productType;
    }
    if (lookups.registryCsdVersion) facts.registryCsdVersion = currentVersionValue("CSDVersion");
    if (lookups.registryCurrentBuild) facts.registryCurrentBuild = currentVersionValue("CurrentBuild");

    return osVersionName(facts, options);
}
