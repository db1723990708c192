/*
 * Checks the version text against what Wine reports, first in this process and then in a child
 * process set to another version. For the second check the program copies itself, registers a
 * version for the copy's file name and starts it with a filter that selects the disabled probe
 * test. The path of the result file travels in an environment variable, and the parent reads that
 * file once the child has exited.
 */
#include "desktop/os_version.h"
#include "support/wine_app_version.h"
#include "util/running_under_wine.h"
#include "util/file_io.h"
#include "e2e/process_helpers.h"
#include "util/unique_handle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The probe reads this variable through a narrow literal of the same name, so the two must be
// changed together.
constexpr wchar_t kNameOutputVariable[] = L"ZEPHYR_OS_NAME_OUTPUT";

// Sets an environment variable, which started programs inherit, for one scope.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
        ::SetEnvironmentVariableW(name_, value.c_str());
    }
    // Removes the variable instead of restoring an earlier value. The name is kept as a pointer
    // and must outlive this object.
    ~ScopedEnvironmentVariable() { ::SetEnvironmentVariableW(name_, nullptr); }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    const wchar_t* name_;
};

std::wstring ownExecutablePath() {
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A path that does not fit is cut and reported with a length equal to the buffer size, so
    // MAX_PATH counts as failure and gives an empty string.
    return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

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
    const std::wstring self = ownExecutablePath();
    ASSERT_FALSE(self.empty());
    ScopedTempFile probe(L"osp");
    ScopedTempFile output(L"osn");
    ASSERT_FALSE(probe.path().empty());
    ASSERT_FALSE(output.path().empty());
    const std::wstring probeExe = probe.path() + L".exe";
    ASSERT_TRUE(::CopyFileW(self.c_str(), probeExe.c_str(), FALSE));
    // The copy has a name of its own, the temporary file's plus ".exe", and therefore needs its
    // own removal. Being declared before the child, this is destroyed after it.
    struct DeleteOnExit {
        const std::wstring& path;
        ~DeleteOnExit() { ::DeleteFileW(path.c_str()); }
    } deleteProbe{probeExe};

    // The setting goes by file name without the folder: everything after the last backslash.
    ScopedWineAppVersion version(probeExe.substr(probeExe.find_last_of(L'\\') + 1), L"win10");
    ASSERT_TRUE(version.set());
    // Must be in place before the start below, because a child receives its copy of the
    // environment when it is created.
    ScopedEnvironmentVariable outputPath(kNameOutputVariable, output.path());
    auto child = ChildProcess::start(
        probeExe, {L"--gtest_also_run_disabled_tests", L"--gtest_filter=OsVersion.DISABLED_ProbeWritesName"});
    ASSERT_TRUE(child);
    // Zero means the probe's own assertions passed, and waiting for the exit ensures the output is
    // complete before it is read.
    EXPECT_EQ(child->waitForExit(60000), 0u);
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
