#pragma once
// The names by which the program, its watchdog and its installer find one another. The
// installer's script spells the same texts (cmake/nsis/program_control.nsh).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr wchar_t kProgramFileName[] = L"zephyrdesk.exe";
inline constexpr wchar_t kWatchdogFileName[] = L"zephyrdesk-watchdog.exe";

// Windows of each process, found by class.
inline constexpr wchar_t kMainWindowClassName[] = L"ZephyrDeskMainWindow";
inline constexpr wchar_t kWatchdogWindowClassName[] = L"ZephyrDeskWatchdog";

// The message that asks the program, or its watchdog, to end (the installer and the
// uninstaller send it before they replace or remove the files).
inline constexpr wchar_t kExitRequestMessageName[] = L"ZephyrDesk.Exit";

// Kernel objects in the session's namespace: each signed-in user has a desktop of their own.
// Held by the running program: one wallpaper per session.
inline constexpr wchar_t kInstanceMutexName[] = L"Local\\ZephyrDesk.Instance";
// Held by the watchdog: one watchdog per session, and a program that finds it starts none.
inline constexpr wchar_t kWatchdogMutexName[] = L"Local\\ZephyrDesk.Watchdog";
// Set by the program as its exit command begins: the watchdog then starts it no more.
inline constexpr wchar_t kExitBegunEventName[] = L"Local\\ZephyrDesk.ExitBegun";

// The exit code of a program that the watchdog ended because it had stopped answering
// (ERROR_TIMEOUT).
inline constexpr unsigned long kUnansweringExitCode = 1460;

// The watchdog's command line: its own quoted path, then the value of the program's process
// handle that it inherits, in decimal.
std::wstring watchdogCommandLine(const std::wstring& watchdogPath, std::uint32_t processHandleValue);
// The handle value from such a command line; empty when the line holds anything else (the
// program's name alone, a second argument, a sign, a letter, zero, a value above 32 bits).
std::optional<std::uint32_t> watchedHandleFromCommandLine(std::wstring_view commandLine);
