#pragma once
// Runs one case of this test program in a copy of it that Wine tells it runs on another
// Windows version (Wine decides the reported version when a process starts), with an
// environment variable set for it: how a test sees the program on that version.

#include <windows.h>

#include <optional>
#include <string>

// The probe's exit code (0: its case passed), or empty when it could not be started or
// did not end within `timeoutMs`. `version` is Wine's name: "win10", "win81", …
std::optional<DWORD> runProbeOnWindowsVersion(const wchar_t* version, const std::wstring& caseFilter,
                                              const wchar_t* variable, const std::wstring& value,
                                              DWORD timeoutMs = 60000);
