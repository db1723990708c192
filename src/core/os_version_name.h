#pragma once
// Names the Windows version from the numbers and flags that the system reports.
// Windows-free, so that the naming table can be checked for every Windows release
// without running on it; the Windows side (desktop/os_version.h) only gathers the facts.

#include <cstdint>
#include <string>

struct OsVersionFacts {
    // From RtlGetNtVersionNumbers, which is not subject to compatibility-mode shims.
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    // The low 16 bits of the reported build, as a signed 16-bit number.
    std::int16_t build = 0;

    // From GetVersionExA.
    std::uint8_t productType = 0;   // VER_NT_WORKSTATION (1), domain controller, server
    std::uint16_t suiteMask = 0;    // VER_SUITE_* bits
    std::string servicePack;        // szCSDVersion up to its first NUL byte

    std::uint16_t processorArchitecture = 0;  // SYSTEM_INFO::wProcessorArchitecture
    bool is64BitWindows = false;              // IsWow64Process for a 32-bit process
    int serverR2Metric = 0;                   // GetSystemMetrics(SM_SERVERR2)
    std::uint32_t productInfoType = 0;        // RtlGetProductInfo, PRODUCT_* value

    // Values under HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion; empty when absent.
    std::string registryCsdVersion;
    std::string registryCurrentBuild;
};

struct OsVersionOptions {
    bool withEdition = false;
    bool withArchitecture = false;
    bool withServicePack = false;
    bool withBuild = false;
};

// Which of the costlier facts the naming will look at, so that the gathering side
// queries only those.
struct OsVersionLookups {
    bool productInfo = false;
    bool registryCsdVersion = false;
    bool registryCurrentBuild = false;
};

OsVersionLookups osVersionLookupsNeeded(const OsVersionFacts& facts, const OsVersionOptions& options);

// The text, in ANSI-code-page bytes, e.g. "Windows 7", "Windows XP Professional x86
// (Service Pack 3,Build:2600)". Unknown 6.x and 10.x versions give an empty name;
// other unknown versions give a failure text that quotes the numbers.
std::string osVersionName(const OsVersionFacts& facts, const OsVersionOptions& options);
