// A second start of the program hands over to the one that runs: it brings MainWindow to
// the front and ends with exit code 0, leaving one wallpaper.

#include "app/main_window.h"
#include "app/single_instance.h"
#include "e2e/program_folder.h"
#include "support/dialog_driver.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr DWORD kTimeoutMs = 20000;

int mainWindowCount() {
    int count = 0;
    for (HWND w = ::FindWindowExW(nullptr, nullptr, MainWindow::kClassName, nullptr); w;
         w = ::FindWindowExW(nullptr, w, MainWindow::kClassName, nullptr)) {
        ++count;
    }
    return count;
}

void exitThroughMenu(const ChildProcess& program) {
    ::PostMessageW(findMainWindow(), WM_COMMAND, MAKEWPARAM(MainWindow::kExitCommand, 0), 0);
    EXPECT_EQ(program.waitForExit(kTimeoutMs), 0u);
}

class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override {
        // With a video in the library the program starts in the background.
        for (ProgramFolder* folder : {&first, &other}) folder->writeLibrary({testDataPath("solid_teal_160x90_1s.mp4")});
    }

    ProgramFolder first;
    ProgramFolder other;
};

TEST_F(SingleInstanceTest, SecondStartShowsTheRunningOneAndEndsWithZero) {
    std::optional<ChildProcess> running = first.startProgram();
    ASSERT_TRUE(running);
    const HWND mainWindow = findMainWindow();
    ASSERT_FALSE(::IsWindowVisible(mainWindow));

    // The same executable, and a copy in another folder: one program for the session.
    for (const ProgramFolder* folder : {&first, &other}) {
        SCOPED_TRACE(folder == &first ? "same executable" : "a copy elsewhere");
        std::optional<ChildProcess> second = ChildProcess::start(folder->executable());
        ASSERT_TRUE(second);
        EXPECT_EQ(second->waitForExit(kTimeoutMs), 0u);
        EXPECT_TRUE(waitUntil([&] { return ::IsWindowVisible(mainWindow) != FALSE; }, kTimeoutMs));
        EXPECT_TRUE(waitUntil([&] { return ::GetForegroundWindow() == mainWindow; }, kTimeoutMs)) << ::GetForegroundWindow();
        EXPECT_TRUE(running->running());
        EXPECT_EQ(mainWindowCount(), 1);
        // Hidden again, as its close button does.
        ::PostMessageW(mainWindow, WM_CLOSE, 0, 0);
        EXPECT_TRUE(waitUntil([&] { return !::IsWindowVisible(mainWindow); }, kTimeoutMs));
    }
    exitThroughMenu(*running);
}

// The autostart entry and the logon task fire together: one of the two runs on.
TEST_F(SingleInstanceTest, TwoStartsAtOnceLeaveOneProgram) {
    std::optional<ChildProcess> a = ChildProcess::start(first.executable());
    std::optional<ChildProcess> b = ChildProcess::start(first.executable());
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(waitUntil([&] { return !a->running() || !b->running(); }, kTimeoutMs));
    ChildProcess& ended = a->running() ? *b : *a;
    ChildProcess& runs = a->running() ? *a : *b;
    EXPECT_EQ(ended.waitForExit(0), 0u);
    EXPECT_TRUE(waitUntil([] { return ::IsWindowVisible(findMainWindow()) != FALSE; }, kTimeoutMs));
    EXPECT_EQ(mainWindowCount(), 1);
    EXPECT_TRUE(runs.running());
    exitThroughMenu(runs);
}

// The installer and the uninstaller ask the running program to end through a message of
// its own: it ends as its exit command ends it, also while it waits in the add-video
// dialog (an empty library at start).
TEST_F(SingleInstanceTest, ExitRequestEndsTheProgramWithZero) {
    first.writeLibrary({});
    for (const ProgramFolder* folder : {&other, &first}) {
        const bool emptyLibrary = folder == &first;
        SCOPED_TRACE(emptyLibrary ? "in the add-video dialog" : "in the background");
        std::optional<ChildProcess> running = folder->startProgram();
        ASSERT_TRUE(running);
        if (emptyLibrary) {
            ASSERT_TRUE(waitForFileDialog(running->id(), kTimeoutMs));
        }
        ::PostMessageW(findMainWindow(), exitProgramMessage(), 0, 0);
        EXPECT_EQ(running->waitForExit(kTimeoutMs), 0u);
        EXPECT_EQ(findMainWindow(), nullptr);
    }
}

}  // namespace
