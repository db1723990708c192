#pragma once
// Every file of the program is addressed from the folder of the running executable.

#include <string>

// The folder of the running executable, without a trailing backslash.
std::wstring programDirectoryW();
// The same folder as ANSI bytes, as the record file stores paths.
std::string programDirectory();
// The full path of the running executable.
std::wstring executablePathW();
