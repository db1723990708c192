#include "desktop/os_version.h"
#include "util/running_under_wine.h"
#include "util/file_io.h"
#include "e2e/process_helpers.h"
#include "util/unique_handle.h"
#include "windows_version_probe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The probe reads this variable through a narrow literal of the same name, so the two must be
// changed together.
constexpr wchar_t kNameOutputVariable[] = L"ZEPHYR_OS_NAME_OUTPUT";

}  // namespace

TEST(OsVersion, NewWinePrefixIsWindows7) {
    if (!runningUnderWine()) GTEST_SKIP() << "the expected values are those of Wine's default settings";
    // Neither value is a possible version number, so the checks below also show that both were
    // written.
    int major = -1, minor = -1;
    EXPECT_EQ(osVersionText(&major, &minor), "Windows 7");
    EXPECT_EQ(major, 6);
    EXPECT_EQ(minor, 1);
    EXPECT_EQ(osVersionText(nullptr, nullptr), "Windows 7");

    const std::string withWidth = osVersionText(nullptr, nullptr, true, true);
    // A 64-bit build can only run on a 64-bit system, while a 32-bit one may find itself on either
    // kind.
    if constexpr (sizeof(void*) == 8) {
        EXPECT_EQ(withWidth, "Windows 7  x64");
    } else {
        EXPECT_TRUE(withWidth == "Windows 7  x64" || withWidth == "Windows 7  x86") << withWidth;
    }
    EXPECT_EQ(osVersionText(nullptr, nullptr, false, false, false, true), "Windows 7 (Build:7601)");
    EXPECT_EQ(osVersionText(nullptr, nullptr, false, false, true, true), "Windows 7 (Service Pack 1,Build:7601)");
}

// Wine decides the reported version when a process starts, so a copy of this program
// with its own version setting runs the probe below and reports what it saw.
TEST(OsVersion, FollowsTheVersionThatWineIsSetToReport) {
    if (!runningUnderWine()) GTEST_SKIP() << "switches Wine's reported version";
    ScopedTempFile output(L"osn");
    ASSERT_FALSE(output.path().empty());
    EXPECT_EQ(runProbeOnWindowsVersion(L"win10", L"OsVersion.DISABLED_ProbeWritesName", kNameOutputVariable,
                                       output.path()),
              0u);
    EXPECT_EQ(readWholeFile(output.path()), "Windows 10|10.0");
}

// Run only by the test above, in a child process.
TEST(OsVersion, DISABLED_ProbeWritesName) {
    // Without the variable, as when disabled tests are run directly, the probe fails here before
    // writing anything.
    const char* outputPath = std::getenv("ZEPHYR_OS_NAME_OUTPUT");
    ASSERT_NE(outputPath, nullptr);
    int major = 0, minor = 0;
    const std::string name = osVersionText(&major, &minor);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    std::ofstream(outputPath, std::ios::binary) << name << '|' << major << '.' << minor;
}
