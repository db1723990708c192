// The real program's settings file while the volume slider moves: the program killed at
// any moment leaves it whole, with everything that was not the volume as it was.

#include "e2e/program_folder.h"
#include "playback/control_panel.h"
#include "support/dev_shell.h"
#include "support/test_data.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <optional>
#include <random>
#include <string>

namespace {

constexpr DWORD kTimeoutMs = 30000;
constexpr int kRuns = 30;

// GBK bytes: "[程序设置]", "音量调节", "所有显示器", and a section "[其他]" of another program.
const std::string kSection = "[\xB3\xCC\xD0\xF2\xC9\xE8\xD6\xC3]";
const std::string kVolumeKey = "\xD2\xF4\xC1\xBF\xB5\xF7\xBD\xDA";
const std::string kMonitorsKey = "\xCB\xF9\xD3\xD0\xCF\xD4\xCA\xBE\xC6\xF7";
const std::string kBefore = "; written by hand\r\n[\xC6\xE4\xCB\xFB]\r\nname = \xBA\xA3\xB1\xDF\r\n\r\n" + kSection +
                            "\r\n" + kMonitorsKey + "=0\r\n" + kVolumeKey + "=";
const std::string kAfter = "\r\n\r\n[end]\r\nlast=1\r\n";

// Whether the file is the one written before the runs with any volume from 1 to 100.
bool wholeWithAVolume(const std::string& bytes) {
    if (bytes.size() < kBefore.size() + kAfter.size()) return false;
    if (bytes.compare(0, kBefore.size(), kBefore) != 0) return false;
    if (bytes.compare(bytes.size() - kAfter.size(), kAfter.size(), kAfter) != 0) return false;
    const std::string value = bytes.substr(kBefore.size(), bytes.size() - kBefore.size() - kAfter.size());
    if (value.empty() || value.size() > 3 || value.find_first_not_of("0123456789") != std::string::npos) return false;
    const int volume = std::stoi(value);
    return volume >= 1 && volume <= 100;
}

TEST(SettingsFile, AKillWhileTheVolumeSliderMovesLeavesItWhole) {
    std::optional<ChildProcess> shell = startDevShell(L"win7");
    ASSERT_TRUE(shell);
    ProgramFolder folder;
    folder.writeLibrary({testDataPath("solid_blue_160x90_12s.mp4")});
    const std::wstring settings = folder.file(L"rovedurarazi.ini");
    folder.writeFile(L"rovedurarazi.ini", kBefore + "50" + kAfter);

    std::mt19937 random(27);
    int empty = 0, damaged = 0;
    std::string firstDamage;
    for (int run = 0; run < kRuns; ++run) {
        std::optional<ChildProcess> program = folder.startProgram();
        ASSERT_TRUE(program) << "run " << run;
        const HWND panel = waitForWindow(ControlPanel::kClassName, nullptr, kTimeoutMs);
        ASSERT_TRUE(panel);
        const HWND slider = ::GetDlgItem(::GetDlgItem(panel, ControlPanel::kVolumeBoxId), ControlPanel::kVolumeSliderId);
        // A drag over the slider, killed after a random number of steps.
        const int steps = std::uniform_int_distribution<int>(20, 400)(random);
        for (int step = 0; step < steps; ++step) {
            const int position = 1 + (step * 7 + run) % 100;
            ::SendMessageW(slider, TBM_SETPOS, TRUE, position);
            ::SendMessageW(panel, WM_VSCROLL, MAKEWPARAM(TB_THUMBTRACK, position), reinterpret_cast<LPARAM>(slider));
            if (step % 50 == 49) ::SendMessageW(panel, WM_VSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(slider));
        }
        program->kill();
        const std::string bytes = readWholeFile(settings);
        if (bytes.empty()) ++empty;
        if (!wholeWithAVolume(bytes)) {
            ++damaged;
            if (firstDamage.empty()) firstDamage = "run " + std::to_string(run) + ": \"" + bytes + "\"";
        }
    }
    EXPECT_EQ(damaged, 0) << damaged << " of " << kRuns << " damaged (" << empty << " empty); first " << firstDamage;
}

}  // namespace
