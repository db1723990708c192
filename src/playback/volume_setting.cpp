#include "playback/volume_setting.h"

#include "core/volume.h"
#include "globals/globals.h"
#include "playback/control_panel.h"
#include "util/ansi_text.h"
#include "util/program_dir.h"
#include "util/trace.h"

#include <windows.h>

namespace {

// GBK bytes of "程序设置" and "音量调节". The wide private-profile functions store them
// through the ANSI code page as those same bytes, and take a folder of any name.
constexpr char kSectionGbk[] = "\xB3\xCC\xD0\xF2\xC9\xE8\xD6\xC3";
constexpr char kKeyGbk[] = "\xD2\xF4\xC1\xBF\xB5\xF7\xBD\xDA";

}  // namespace

std::wstring volumeSettingsPath() { return programDirectoryW() + L"\\rovedurarazi.ini"; }

int storedVolume() {
    wchar_t text[64]{};
    const std::wstring defaultText = widenAnsi(volumeText(kDefaultVolume));
    ::GetPrivateProfileStringW(widenAnsi(kSectionGbk).c_str(), widenAnsi(kKeyGbk).c_str(), defaultText.c_str(), text,
                               static_cast<DWORD>(std::size(text)), volumeSettingsPath().c_str());
    return volumeFromText(narrowToAnsi(text));
}

void saveVolume(int volume) {
    globals().player.setVolume(volume);
    if (!::WritePrivateProfileStringW(widenAnsi(kSectionGbk).c_str(), widenAnsi(kKeyGbk).c_str(),
                                      widenAnsi(volumeText(volume)).c_str(), volumeSettingsPath().c_str())) {
        traceLastError(L"storing the volume in " + volumeSettingsPath());
    }
}

void applyStoredVolume(ControlPanel& panel) {
    const int volume = storedVolume();
    globals().player.setVolume(volume);
    panel.setVolumeSliderPosition(invertVolume(volume));
}
