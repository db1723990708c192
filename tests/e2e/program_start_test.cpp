// Starts the real program and checks its start-up and exit: MainWindow hidden, the
// autostart value, and the exit command.

#include "app/autostart.h"
#include "app/main_window.h"
#include "e2e/autostart_probe.h"
#include "e2e/program_folder.h"
#include "support/dialog_driver.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr DWORD kExitTimeoutMs = 20000;
constexpr DWORD kStartTimeoutMs = 20000;

// The registry keeps one write time for the whole key, so writing any of its values moves it, even
// with unchanged data. The result stays zero when the key does not open.
FILETIME autostartKeyWriteTime() {
    FILETIME written{};
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kAutostartKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, &written);
        ::RegCloseKey(key);
    }
    return written;
}

// Ends the program through its menu command and returns its exit code.
std::optional<DWORD> exitThroughMenu(const ChildProcess& program) {
    ::PostMessageW(findMainWindow(), WM_COMMAND, MAKEWPARAM(MainWindow::kExitCommand, 0), 0);
    // The post returns at once, so the wait is on the process itself.
    return program.waitForExit(kExitTimeoutMs);
}

class ProgramStartTest : public testing::Test {
protected:
    // Value and task are cleared first, so that what a test finds afterwards comes from the
    // program it started and not from an earlier run.
    void SetUp() override {
        ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kAutostartKey, kAutostartValueName);
        deleteLogonTask();
        // With a video in the library the program starts in the background.
        folder.writeLibrary({testDataPath("solid_teal_160x90_1s.mp4")});
    }
    void TearDown() override {
        ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kAutostartKey, kAutostartValueName);
        deleteLogonTask();
    }

    // A new fixture is made for each test, so each gets a fresh folder, which is deleted only
    // after TearDown.
    ProgramFolder folder;
};

TEST_F(ProgramStartTest, StartsHiddenWritesItsQuotedAutostartValueAndExitsWithZero) {
    std::optional<ChildProcess> program = folder.startProgram();
    ASSERT_TRUE(program);
    HWND mainWindow = findMainWindow();
    ASSERT_TRUE(mainWindow);
    // Without a shell the wallpaper waits for one; the rest of the start-up is done.
    EXPECT_TRUE(waitUntil([&] { return autostartValue() == L"\"" + folder.executable() + L"\""; }, kStartTimeoutMs));
    // Polled, since the task may be registered only after startProgram has returned.
    EXPECT_TRUE(waitUntil(logonTaskRegistered, kStartTimeoutMs));
    EXPECT_FALSE(::IsWindowVisible(mainWindow));

    // An empty optional never equals 0u, so an exit without a code fails here too.
    EXPECT_EQ(exitThroughMenu(*program), 0u);
}

TEST_F(ProgramStartTest, EmptyLibraryShowsMainWindowAndAsksForAVideoOnce) {
    // Replaces the library from SetUp: CREATE_ALWAYS truncates the file, which leaves it with no
    // records.
    folder.writeLibrary({});
    std::optional<ChildProcess> program = folder.startProgram();
    ASSERT_TRUE(program);
    EXPECT_TRUE(waitUntil([] { return ::IsWindowVisible(findMainWindow()) != FALSE; }, kStartTimeoutMs));
    const HWND dialog = waitForFileDialog(program->id(), kStartTimeoutMs);
    ASSERT_TRUE(dialog) << "the add-video command did not run";
    pressDialogButton(dialog, IDCANCEL);
    // The cancelled dialog must be gone before the next search, or that search could find it again
    // and take it for a second question.
    ASSERT_TRUE(waitUntil([&] { return !::IsWindow(dialog); }, kStartTimeoutMs));

    // Cancelled: the start-up goes on with the library still empty, and asks no more.
    ::WaitForInputIdle(program->handle(), kStartTimeoutMs);
    EXPECT_EQ(waitForFileDialog(program->id(), 2000), nullptr);
    EXPECT_TRUE(::IsWindowVisible(findMainWindow()));
    EXPECT_EQ(windowText(findMainWindow()), L"ZephyrDesk") << "no video was opened";
    EXPECT_EQ(exitThroughMenu(*program), 0u);
}

TEST_F(ProgramStartTest, MatchingAutostartValueIsLeftAloneOnTheNextStart) {
    const std::wstring quoted = L"\"" + folder.executable() + L"\"";
    setAutostartValue(quoted);
    // Read after setAutostartValue, whose own write moves the time. The pause then keeps a later
    // write from falling on the same clock tick.
    const FILETIME before = autostartKeyWriteTime();
    ::Sleep(50);

    std::optional<ChildProcess> program = folder.startProgram();
    ASSERT_TRUE(program);
    const FILETIME after = autostartKeyWriteTime();
    // The text alone would not show a rewrite with the same value, which is why the key's write
    // time is compared as well.
    EXPECT_EQ(autostartValue(), quoted);
    EXPECT_EQ(::CompareFileTime(&before, &after), 0) << "the key was written again";
    EXPECT_EQ(exitThroughMenu(*program), 0u);
}

TEST_F(ProgramStartTest, DifferingAutostartValueIsRewritten) {
    // In capitals the path still names the same file on Windows, but the text differs, and the
    // program is expected to restore its exact spelling.
    std::wstring otherCase = L"\"" + folder.executable() + L"\"";
    for (wchar_t& c : otherCase) c = static_cast<wchar_t>(::towupper(c));
    const std::wstring stale[] = {
        otherCase,
        L"\"C:\\Old Place\\zephyrdesk.exe\"",
        folder.executable(),  // the same path without quotes
    };
    // Each round ends its program before the next begins; otherwise the next start would hand over
    // to the running one instead of starting up afresh.
    for (const std::wstring& value : stale) {
        setAutostartValue(value);
        std::optional<ChildProcess> program = folder.startProgram();
        ASSERT_TRUE(program);
        EXPECT_TRUE(waitUntil([&] { return autostartValue() == L"\"" + folder.executable() + L"\""; }, kStartTimeoutMs))
            << "was " << value.size();
        EXPECT_EQ(exitThroughMenu(*program), 0u);
    }
}

}  // namespace
