#include "playback/settings_file.h"

#include "util/file_io.h"
#include "util/program_dir.h"
#include "util/trace.h"

namespace {

constexpr wchar_t kSettingsFileName[] = L"rovedurarazi.ini";
// "程序设置": its GBK bytes, and its characters.
constexpr IniName kSection{"\xB3\xCC\xD0\xF2\xC9\xE8\xD6\xC3", u"程序设置"};

}  // namespace

std::wstring settingsFilePath() { return programDirectoryW() + L"\\" + kSettingsFileName; }

std::string readSetting(const IniName& key, const std::string& fallback) {
    return iniValue(readWholeFile(settingsFilePath()), kSection, key).value_or(fallback);
}

bool writeSetting(const IniName& key, const std::string& text, const std::wstring& what) {
    const std::wstring path = settingsFilePath();
    const FileContents current = readFileContents(path);
    if (current.status == FileReadStatus::unreadable) {
        traceNote(L"not storing " + what + L": " + path + L" cannot be read");
        return false;
    }
    if (replaceFile(path, withIniValue(current.bytes, kSection, key, text)) == 0) return true;
    traceNote(L"could not store " + what + L" in " + path);
    return false;
}

void cleanUpSettingsLeftovers() {
    sweepLeftoverTempFiles(
        programDirectoryW(), [](const std::wstring& name) { return name == kSettingsFileName; },
        [](const std::wstring& tempPath, const std::wstring&) {
            if (removeFile(tempPath)) traceNote(L"removed what an earlier run left: " + tempPath);
        });
}
