#include "playback/settings_file.h"

#include "util/ansi_text.h"
#include "util/program_dir.h"
#include "util/trace.h"

#include <windows.h>

namespace {

// GBK bytes of "程序设置". The wide private-profile functions store names through the
// ANSI code page as those same bytes, and take a folder of any name.
constexpr char kSectionGbk[] = "\xB3\xCC\xD0\xF2\xC9\xE8\xD6\xC3";

}  // namespace

std::wstring settingsFilePath() { return programDirectoryW() + L"\\rovedurarazi.ini"; }

std::string readSetting(const char* keyGbk, const std::string& fallback) {
    wchar_t text[256]{};
    ::GetPrivateProfileStringW(widenAnsi(kSectionGbk).c_str(), widenAnsi(keyGbk).c_str(), widenAnsi(fallback).c_str(),
                               text, static_cast<DWORD>(std::size(text)), settingsFilePath().c_str());
    return narrowToAnsi(text);
}

bool writeSetting(const char* keyGbk, const std::string& text, const std::wstring& what) {
    if (::WritePrivateProfileStringW(widenAnsi(kSectionGbk).c_str(), widenAnsi(keyGbk).c_str(),
                                     widenAnsi(text).c_str(), settingsFilePath().c_str())) {
        return true;
    }
    traceLastError(L"storing " + what + L" in " + settingsFilePath());
    return false;
}
