#pragma once
// What an installation left on the machine, read as Windows shows it: the entry of
// "Apps & features", the version in a program's file, a shortcut's target, a folder's
// files.

#include <windows.h>

#include <map>
#include <optional>
#include <string>

inline constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZephyrDesk";

// The entry under kUninstallKey, in the registry view of this process's bitness (the
// installer's). Empty when there is none.
struct UninstallEntry {
    std::wstring displayName, displayVersion, publisher, displayIcon, installLocation, uninstallString;
    DWORD estimatedSizeKb = 0;
};
std::optional<UninstallEntry> uninstallEntry();

// The program version in an executable's version information, "major.minor.patch";
// empty when it has none.
std::wstring fileVersion(const std::wstring& path);

// The path a shell link starts; empty when it cannot be read.
std::wstring shortcutTarget(const std::wstring& linkPath);

// Every file under `folder` (its sub-folders too) by relative path, with its bytes.
std::map<std::wstring, std::string> folderFiles(const std::wstring& folder);

// A shell folder (CSIDL_...) without a trailing backslash.
std::wstring shellFolder(int csidl);

bool fileExists(const std::wstring& path);
