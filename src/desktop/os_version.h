#pragma once
// The running Windows version as a text such as "Windows 7"; the wallpaper attach
// chooses its host window by it.

#include <string>

// Gathers the version facts from the system and names them (core/os_version_name.h).
// majorVersion / minorVersion (may be null) receive the numbers reported by
// RtlGetNtVersionNumbers; when GetVersionExA fails the result is "" and they are left
// unchanged. withArchitecture reports the width of Windows itself, not of the process.
std::string osVersionText(int* majorVersion, int* minorVersion, bool withEdition = false,
                          bool withArchitecture = false, bool withServicePack = false,
                          bool withBuild = false);
