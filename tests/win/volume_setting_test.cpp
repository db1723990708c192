#include "playback/volume_setting.h"

#include "globals/globals.h"
#include "playback/control_panel.h"
#include "util/file_io.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <commctrl.h>

namespace {

// The settings file lives beside the running executable, here the test's.
class VolumeSettingTest : public testing::Test {
protected:
    void SetUp() override {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ::DeleteFileW(volumeSettingsPath().c_str());
        initGlobals();
        // An engine without a window of its own keeps the volume it is given.
        globals().player.create(nullptr, 0, 0, 64, 36);
        ASSERT_NE(globals().playerHandle, 0);
        connectVolumeSlider(panel);
        ASSERT_TRUE(panel.create());
    }
    void TearDown() override {
        globals().player.destroy();
        globals().playerHandle = 0;
        ::DeleteFileW(volumeSettingsPath().c_str());
        ::CoUninitialize();
    }

    void storeText(const std::string& value) {
        // Written byte for byte, the way another program or an older run left it.
        ASSERT_TRUE(replaceFileAtomically(volumeSettingsPath(),
                                          "[\xB3\xCC\xD0\xF2\xC9\xE8\xD6\xC3]\r\n\xD2\xF4\xC1\xBF\xB5\xF7\xBD\xDA=" +
                                              value + "\r\n"));
    }

    void moveSlider(int position) {
        ::SendMessageW(panel.volumeSlider(), TBM_SETPOS, TRUE, position);
        ::SendMessageW(panel.volumeBox(), WM_VSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position),
                       reinterpret_cast<LPARAM>(panel.volumeSlider()));
    }

    ControlPanel panel;
};

TEST_F(VolumeSettingTest, StoredVolumeGoesToTheEngineAndTheSlider) {
    struct Case {
        const char* stored;  // null: no settings file
        int engine, slider;
    } cases[] = {
        {nullptr, 100, 1},
        {"35", 35, 66},
        {"100", 100, 1},
        {"1", 1, 100},
        {"0", 80, 100},      // 0 plays at 80; the slider keeps 101 at its end
        {"loud", 80, 100},   // not a number: 0
        {"250", 100, 1},     // the engine plays at most 100; the slider keeps −149 at its end
    };
    for (const Case& c : cases) {
        if (c.stored) storeText(c.stored);
        else ::DeleteFileW(volumeSettingsPath().c_str());
        applyStoredVolume(panel);
        EXPECT_EQ(globals().player.getVolume(), c.engine) << (c.stored ? c.stored : "no file");
        EXPECT_EQ(panel.volumeSliderPosition(), c.slider) << (c.stored ? c.stored : "no file");
    }
}

TEST_F(VolumeSettingTest, ApplyingTheStoredVolumeDoesNotWriteTheFile) {
    applyStoredVolume(panel);
    EXPECT_EQ(::GetFileAttributesW(volumeSettingsPath().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(VolumeSettingTest, SliderStoresTheVolumeUnderTheGbkNames) {
    struct Case {
        int position;
        const char* stored;
    } cases[] = {{61, "40"}, {100, "1"}, {1, "100"}};  // the slider starts at 1
    for (const Case& c : cases) {
        moveSlider(c.position);
        const std::string file = readWholeFile(volumeSettingsPath());
        EXPECT_NE(file.find("[\xB3\xCC\xD0\xF2\xC9\xE8\xD6\xC3]"), std::string::npos) << file;
        EXPECT_NE(file.find(std::string("\xD2\xF4\xC1\xBF\xB5\xF7\xBD\xDA=") + c.stored + "\r\n"), std::string::npos)
            << file;
        EXPECT_EQ(globals().player.getVolume(), std::stoi(c.stored));
        // The next run reads it back.
        EXPECT_EQ(storedVolume(), std::stoi(c.stored));
    }
}

TEST_F(VolumeSettingTest, OnlyTheVolumeKeyChangesAndOtherContentStays) {
    ASSERT_TRUE(replaceFileAtomically(volumeSettingsPath(),
                                      "[other]\r\nkeep=yes\r\n[\xB3\xCC\xD0\xF2\xC9\xE8\xD6\xC3]\r\n"
                                      "\xD2\xF4\xC1\xBF\xB5\xF7\xBD\xDA=35\r\n"));
    saveVolume(70);
    const std::string file = readWholeFile(volumeSettingsPath());
    EXPECT_NE(file.find("keep=yes"), std::string::npos) << file;
    EXPECT_EQ(file.find("=35"), std::string::npos) << file;
    EXPECT_EQ(storedVolume(), 70);
}

// Every byte but the value's stays as it was: comments, blank lines, spacing, other
// sections, the line ends.
TEST_F(VolumeSettingTest, StoringTheVolumeKeepsEveryOtherByteOfTheFile) {
    const std::string section = "[\xB3\xCC\xD0\xF2\xC9\xE8\xD6\xC3]", key = "\xD2\xF4\xC1\xBF\xB5\xF7\xBD\xDA";
    const std::string before = "; kept by hand\r\n\r\n[other]\r\nname = \xBA\xA3\xB1\xDF \r\n\r\n" + section +
                               "\r\n" + key + "=35\r\n\r\n[last]\nx=1";
    ASSERT_TRUE(replaceFileAtomically(volumeSettingsPath(), before));
    saveVolume(70);
    std::string expected = before;
    expected.replace(expected.find("=35"), 3, "=70");
    EXPECT_EQ(readWholeFile(volumeSettingsPath()), expected);
}

// While the slider is dragged the engine follows every position; the file is written
// when the slider is let go, and meanwhile at most a few times a second.
TEST_F(VolumeSettingTest, ADragWritesTheFileWhenLetGoAndNowAndThenMeanwhile) {
    const auto drag = [&](int position) {
        ::SendMessageW(panel.volumeSlider(), TBM_SETPOS, TRUE, position);
        ::SendMessageW(panel.volumeBox(), WM_VSCROLL, MAKEWPARAM(TB_THUMBTRACK, position),
                       reinterpret_cast<LPARAM>(panel.volumeSlider()));
    };
    for (int position = 2; position <= 60; ++position) drag(position);
    EXPECT_EQ(globals().player.getVolume(), 41);
    EXPECT_EQ(::GetFileAttributesW(volumeSettingsPath().c_str()), INVALID_FILE_ATTRIBUTES) << "written at every step";

    // Held still, not let go: the position is stored within a moment.
    const ULONGLONG end = ::GetTickCount64() + 5000;
    while (storedVolume() != 41 && ::GetTickCount64() < end) {
        MSG message{};
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
        ::Sleep(10);
    }
    EXPECT_EQ(storedVolume(), 41);

    drag(80);
    ::SendMessageW(panel.volumeBox(), WM_VSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(panel.volumeSlider()));
    EXPECT_EQ(storedVolume(), 21) << "not written when let go";
}

}  // namespace
