#pragma once
// The program's settings: rovedurarazi.ini beside the program, section "程序设置", a key
// of its own per setting, each holding text. Section and keys are stored as the GBK
// bytes of their names whatever the system's code page (as their characters in a file
// someone saved as Unicode). The file is changed as the record file is: read whole, the
// key set (core/ini_text.h keeps every other byte), written beside it and moved over it,
// so that no crash can leave it empty or half written.

#include "core/ini_text.h"

#include <string>

// The settings file: rovedurarazi.ini in the program's folder.
std::wstring settingsFilePath();

// The text of the key; `fallback` when the file or the key is missing.
std::string readSetting(const IniName& key, const std::string& fallback);

// Stores the key's text, leaving the rest of the file as it is. False when it could not
// be written (`what`, naming the setting, goes to the diagnostic trace with the reason);
// a file that is there but cannot be read is left alone.
bool writeSetting(const IniName& key, const std::string& text, const std::wstring& what);

// At start-up: the temporary files that a crash left of the settings file.
void cleanUpSettingsLeftovers();
