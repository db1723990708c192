#pragma once
// The program starts with Windows through a string value under the machine's Run key.
// The value holds the executable's full path in double quotes: unquoted, a path with
// spaces run elevated at logon could start another program ("C:\Program.exe").

#include <windows.h>

#include <string>

inline constexpr wchar_t kAutostartKey[] = L"software\\microsoft\\windows\\CurrentVersion\\Run";
inline constexpr wchar_t kAutostartValueName[] = L"zephyrdesk";

std::wstring autostartCommand(const std::wstring& executablePath);

// Reads the value and rewrites it when it differs in any character from command
// (exact, case-sensitive). Returns true when it wrote the value. A failed read counts as an
// empty value; a failed write is not reported.
bool syncAutostartValue(HKEY root, const wchar_t* keyPath, const wchar_t* valueName, const std::wstring& command);

// The program's own entries: HKLM Run "zephyrdesk" = the quoted path of this executable,
// and the logon task "zephyrdesk" with the same command (app/logon_task.h).
void updateAutostartEntry();

// Removes both: the program no longer starts with Windows.
void removeAutostartEntry();

// The user's choice, kept in the settings file ("开机启动", on unless switched off): on
// writes the entries where they differ (as every start does while it is on), off removes
// them, and a start after that leaves them alone.
bool autostartChosen();
void chooseAutostart(bool on);
