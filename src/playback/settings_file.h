#pragma once
// The program's settings: rovedurarazi.ini beside the program, section "程序设置", a key
// of its own per setting, each holding text. Section and keys are stored as the GBK
// bytes of their names whatever the system's code page.

#include <string>

// The settings file: rovedurarazi.ini in the program's folder.
std::wstring settingsFilePath();

// The text of the key whose name has these GBK bytes; `fallback` when the file or the
// key is missing.
std::string readSetting(const char* keyGbk, const std::string& fallback);

// Stores the key's text, leaving the rest of the file as it is. False when it could not
// be written (`what`, naming the setting, goes to the diagnostic trace with the reason).
bool writeSetting(const char* keyGbk, const std::string& text, const std::wstring& what);
