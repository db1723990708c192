/*
 * Runs findFiles against a temporary folder of real files and checks the returned count, the names
 * left in the caller's vector and what happens to window messages queued before the walk. The
 * fixture builds the folder anew for each test. The last test calls pumpMessages directly, on
 * messages posted to the thread itself.
 */
#include "library/find_files.h"
#include "util/message_pump.h"

#include "util/unique_handle.h"
#include "util/ansi_text.h"
#include "win/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class FindFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // With the directory folder.jpg created below, *.jpg matches four entries, yet the tests
        // expect three: directories must be left out.
        for (const wchar_t* name : {L"0.jpg", L"1.jpg", L"2.jpg", L"cover.png"}) folder.writeFile(name, "x");
        ::CreateDirectoryW(folder.file(L"folder.jpg").c_str(), nullptr);
    }

    std::string directory() const { return narrowToAnsi(folder.path()); }

    // The order of a directory walk depends on the file system, so lists of several names are
    // sorted before they are compared.
    static std::vector<std::string> sorted(std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder;
};

// Counts the messages that reach it.
struct CountingWindow {
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_APP) ++received;
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    static inline int received = 0;
};

}  // namespace

TEST_F(FindFiles, ListsTheMatchingFilesWithOrWithoutATrailingBackslash) {
    std::vector<std::string> names;
    EXPECT_EQ(findFiles(directory(), "*.jpg", names), 3);
    EXPECT_EQ(sorted(names), (std::vector<std::string>{"0.jpg", "1.jpg", "2.jpg"}));

    std::vector<std::string> again;
    EXPECT_EQ(findFiles(directory() + "\\", "*.jpg", again), 3);
    EXPECT_EQ(sorted(again), sorted(names));

    // names still holds the three .jpg entries here, so a single name afterwards also shows that
    // the old ones were dropped.
    EXPECT_EQ(findFiles(directory(), "*.png", names), 1);
    EXPECT_EQ(names, (std::vector<std::string>{"cover.png"}));
}

TEST_F(FindFiles, ReplacesNamesFromAnEarlierUse) {
    std::vector<std::string> names{"stale.jpg", "older.jpg"};
    EXPECT_EQ(findFiles(directory(), "*.gif", names), 0);
    EXPECT_TRUE(names.empty());

    names = {"stale.jpg"};
    // A folder that does not exist counts as no match: the result is 0 and the vector is emptied
    // too.
    EXPECT_EQ(findFiles(directory() + "\\missing", "*.jpg", names), 0);
    EXPECT_TRUE(names.empty());

    names = {"stale.jpg"};
    EXPECT_EQ(findFiles(directory(), "1.jpg", names), 1);
    EXPECT_EQ(names, (std::vector<std::string>{"1.jpg"}));
}

TEST_F(FindFiles, GivesNamesAsAnsiText) {
    const std::wstring wide = L"caf\u00E9.jpg";
    const std::string ansi = narrowToAnsi(wide);
    // A code page without this letter substitutes another character, so the text widened again
    // differs from the original.
    if (widenAnsi(ansi) != wide) GTEST_SKIP() << "the ANSI code page has no e-acute";
    folder.writeFile(wide, "x");
    std::vector<std::string> names;
    EXPECT_EQ(findFiles(directory(), "caf*.jpg", names), 1);
    EXPECT_EQ(names, (std::vector<std::string>{ansi}));
}

TEST_F(FindFiles, DispatchesPendingMessagesWhileItWalks) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = CountingWindow::procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZephyrFindFilesTestWindow";
    ::RegisterClassW(&windowClass);
    UniqueWindow window(::CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                          windowClass.hInstance, nullptr));
    ASSERT_TRUE(window);
    CountingWindow::received = 0;

    // A posted message waits in the queue until this thread retrieves it, so the count of 1 below
    // can only come from dispatching inside findFiles.
    ASSERT_TRUE(::PostMessageW(window.get(), WM_APP, 0, 0));
    ::PostQuitMessage(0);
    std::vector<std::string> names;
    EXPECT_EQ(findFiles(directory(), "*.jpg", names), 3);

    EXPECT_EQ(CountingWindow::received, 1);
    MSG message{};
    EXPECT_FALSE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // taken, not posted again
}

TEST(PumpMessages, EmptiesTheQueue) {
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_APP, 0, 0);
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_APP + 1, 0, 0);
    pumpMessages();
    MSG message{};
    EXPECT_FALSE(::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
}
