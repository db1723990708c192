// Adding videos to the real program as a user does: the open-file dialog, the cover
// window with its playing video, the message for a duplicate; and the hotkeys. The
// program runs on devshell's stand-in desktop.

#include "app/hotkey_actions.h"
#include "app/main_window.h"
#include "e2e/desktop_windows.h"
#include "e2e/program_folder.h"
#include "library/add_video.h"
#include "library/cover_capture_window.h"
#include "library/open_file_dialog.h"
#include "support/dialog_driver.h"
#include "support/dev_shell.h"
#include "support/screen_colour.h"
#include "support/test_data.h"
#include "util/ansi_text.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

// Limit for waits on things that should happen. The one wait for something that should not happen
// uses a shorter time, because it runs to its end when the test passes.
constexpr DWORD kTimeoutMs = 30000;
constexpr wchar_t kRecordFile[] = L"chengxupeizhishipinwenjian.peizhi";

using Colour = Rgb;
// Videos of 12 s: what the test sees on the screen is still there when the click is handled.
constexpr Colour kMagenta{192, 0, 192};
constexpr Colour kBlue{32, 96, 224};
constexpr char kMagentaVideo[] = "solid_magenta_160x90_12s.mp4";
constexpr char kBlueVideo[] = "solid_blue_160x90_12s.mp4";

// The centre pixel of a 24-bit bottom-up BMP file image.
Colour bmpCentrePixel(const std::string& file) {
    // Width and height are at offsets 18 and 22 of a BMP file. memcpy reads them without any
    // demand on alignment. The file must already be known to hold the whole image, since nothing
    // is checked here.
    std::int32_t width = 0, height = 0;
    std::memcpy(&width, &file[18], 4);
    std::memcpy(&height, &file[22], 4);
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored in 16.
    const size_t row = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    // Pixels start at byte 54, after the 14-byte file header and the 40-byte info header. The
    // bottom row is stored first, so the middle row has to be counted from the other end: for a
    // height of 1080 it is stored row 1080 - 1 - 540 = 539.
    const auto* p = reinterpret_cast<const unsigned char*>(&file[54 + (height - 1 - height / 2) * row + width / 2 * 3]);
    // A BMP pixel is stored as blue, green, red.
    return {p[2], p[1], p[0]};
}

// The size of a 24-bit BMP of the primary screen, headers and row padding included: 54 + 5760 *
// 1080 = 6,220,854 bytes at 1920 by 1080.
size_t screenBmpSize() {
    const size_t width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    return 54 + ((width * 3 + 3) & ~size_t{3}) * height;
}

// Carries the wanted owner into the EnumWindows callback and the result back out. found stays null
// when no window fits.
struct OwnedSearch {
    HWND owner;
    HWND found = nullptr;
};

// EnumWindows lists top-level windows, so the player is recognised by its owner and class, not as
// a child. Returning FALSE ends the listing and keeps the first window that fits.
BOOL CALLBACK matchOwnedPlayer(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<OwnedSearch*>(lParam);
    wchar_t className[64]{};
    ::GetClassNameW(window, className, 64);
    if (::GetWindow(window, GW_OWNER) == search->owner && std::wstring(className) == kVideoWindowClass) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND coverWindow() { return ::FindWindowW(CoverCaptureWindow::kClassName, nullptr); }

// Gives null while the cover window has no player, so callers have to poll.
HWND coverPlayer(HWND window) {
    OwnedSearch search{window};
    ::EnumWindows(matchOwnedPlayer, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// LVM_GETITEMCOUNT passes no pointers, so it can be sent to a list view in another process. The
// call returns once that process has answered.
int tileCount(HWND mainWindow) {
    return static_cast<int>(::SendMessageW(::GetDlgItem(mainWindow, MainWindow::kListId), LVM_GETITEMCOUNT, 0, 0));
}

std::wstring widePath(const char* testVideo) { return widenAnsi(testDataPath(testVideo)); }

class AddVideoTest : public testing::Test {
protected:
    void SetUp() override {
        folder.keepTrace();
        shell = startDevShell(L"win7");
        ASSERT_TRUE(shell);
    }

    void TearDown() override {
        folder.printTraceIfFailed();
    }

    // A failed ASSERT ends only this helper, not the test that called it; the same holds for the
    // other helpers below.
    void start() {
        program = folder.startProgram();
        ASSERT_TRUE(program);
        mainWindow = findMainWindow();
        ASSERT_TRUE(mainWindow);
    }

    std::string records() const { return readWholeFile(folder.file(kRecordFile)); }
    // The expected record of one video: its path, the path of its numbered cover, and an empty
    // third field. Records are joined by "\r\n", with none after the last.
    std::string record(const std::string& video, int cover) const {
        return "splj@" + video + "@tpdz@" + folder.ansiPath() + "\\Shipintupinmulu\\" + std::to_string(cover) +
               ".jpg@bznr@@";
    }

    // Posted and not sent: SendMessage would return only after the program had handled the
    // command, while the test must go on to operate the dialog.
    void askToAdd() { ::PostMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(MainWindow::kAddVideoCommand, 0), 0); }

    void chooseInFileDialog(const std::wstring& path) {
        const HWND dialog = waitForFileDialog(program->id(), kTimeoutMs);
        ASSERT_TRUE(dialog) << "no open-file dialog";
        // The test system's code page is a Western one: the title reads right all the same.
        EXPECT_EQ(windowText(dialog), kOpenFileDialogTitle);
        chooseFileInDialog(dialog, path);
    }

    // Waits for the cover window to show `colour` and clicks the picture.
    void clickCoverWhenShowing(const Colour& colour) {
        HWND window = nullptr, player = nullptr;
        // The assignments in the condition keep the handles of the last poll, and the player is
        // looked for only once there is a cover window.
        ASSERT_TRUE(waitUntil([&] { return (window = coverWindow()) && (player = coverPlayer(window)); }, kTimeoutMs))
            << "no cover window with its player";
        ASSERT_TRUE(waitUntil([&] { return isNear(screenCentrePixel(), colour); }, kTimeoutMs))
            << "the video does not show";
        ::PostMessageW(player, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 200));
        ::PostMessageW(player, WM_LBUTTONUP, 0, MAKELPARAM(200, 200));
        // The wait for the window to disappear shows that the click was handled, so callers can go
        // on to look for the stored record.
        ASSERT_TRUE(waitUntil([&] { return !::IsWindow(window); }, kTimeoutMs)) << "the click did not close it";
    }

    void expectCover(int number, const Colour& colour) const {
        // The record is written first and the cover moved into place right after it.
        std::string cover;
        waitUntil(
            [&] {
                cover = readWholeFile(folder.file(L"Shipintupinmulu\\" + std::to_wstring(number) + L".jpg"));
                return cover.size() == screenBmpSize();
            },
            kTimeoutMs);
        ASSERT_EQ(cover.size(), screenBmpSize()) << "cover " << number;
        EXPECT_EQ(cover.substr(0, 2), "BM");
        const Colour centre = bmpCentrePixel(cover);
        EXPECT_TRUE(isNear(centre, colour)) << "cover " << number << ": " << centre.red << "," << centre.green << ","
                                            << centre.blue;
    }

    // Posts the hotkey's message directly to the window, so no key is pressed. The program must
    // then end by itself with exit code 0.
    void exitByHotkey() {
        ::PostMessageW(mainWindow, WM_HOTKEY, kExitHotkey, MAKELPARAM(MOD_CONTROL | MOD_ALT, VK_END));
        EXPECT_EQ(program->waitForExit(kTimeoutMs), 0u);
    }

    // Members are destroyed in reverse order: the program's object first, then the shell's, and
    // the folder last.
    ProgramFolder folder;
    std::optional<ChildProcess> shell;
    std::optional<ChildProcess> program;
    HWND mainWindow = nullptr;
};

// No library is written before the start, so the program opens the file dialog by itself and
// askToAdd is needed only for the second video. Covers are numbered from 0.
TEST_F(AddVideoTest, FirstStartAsksForAVideoStoresItWithItsCoverAndPlaysIt) {
    start();
    EXPECT_TRUE(waitUntil([&] { return ::IsWindowVisible(mainWindow) != FALSE; }, kTimeoutMs))
        << "MainWindow is shown when the library is empty";
    const std::string magenta = testDataPath(kMagentaVideo);
    chooseInFileDialog(widePath(kMagentaVideo));
    clickCoverWhenShowing(kMagenta);

    // Polled, because another process writes the record at a time of its own. The same goes for
    // the title, which becomes the file name without its extension once the video plays.
    EXPECT_TRUE(waitUntil([&] { return records() == record(magenta, 0); }, kTimeoutMs)) << records();
    expectCover(0, kMagenta);
    EXPECT_TRUE(waitUntil([&] { return windowText(mainWindow) == L"solid_magenta_160x90_12s"; }, kTimeoutMs))
        << "the first video does not play";
    EXPECT_EQ(tileCount(mainWindow), 1);

    // The second video through the menu gets the next number.
    askToAdd();
    const std::string blue = testDataPath(kBlueVideo);
    chooseInFileDialog(widePath(kBlueVideo));
    clickCoverWhenShowing(kBlue);
    EXPECT_TRUE(waitUntil([&] { return records() == record(magenta, 0) + "\r\n" + record(blue, 1); }, kTimeoutMs))
        << records();
    expectCover(1, kBlue);
    EXPECT_TRUE(waitUntil([&] { return tileCount(mainWindow) == 2; }, kTimeoutMs));
    exitByHotkey();
}

TEST_F(AddVideoTest, CancelOrClosingTheCoverWindowWithoutAClickStoresNothing) {
    const std::string orange = testDataPath("solid_orange_320x180_2s.mp4");
    folder.writeLibrary({orange});
    // Read before the program starts, so the comparison at the end covers everything the program
    // did.
    const std::string before = records();
    start();
    // With a video in the library the main window stays hidden, unlike on a first start.
    EXPECT_FALSE(::IsWindowVisible(mainWindow));

    askToAdd();
    const HWND dialog = waitForFileDialog(program->id(), kTimeoutMs);
    ASSERT_TRUE(dialog);
    pressDialogButton(dialog, IDCANCEL);
    EXPECT_TRUE(waitUntil([&] { return !::IsWindow(dialog); }, kTimeoutMs));

    askToAdd();
    chooseInFileDialog(widePath("solid_teal_160x90_1s.mp4"));
    HWND window = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (window = coverWindow()) != nullptr; }, kTimeoutMs));
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(waitUntil([&] { return !::IsWindow(window); }, kTimeoutMs));

    // The program is idle again: it answers its window.
    ::SendMessageW(mainWindow, WM_NULL, 0, 0);
    EXPECT_EQ(records(), before);
    // The cover folder must not exist at all: an add that was given up leaves no empty folder
    // behind.
    EXPECT_EQ(::GetFileAttributesW(folder.file(L"Shipintupinmulu").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(tileCount(mainWindow), 1);
    exitByHotkey();
}

TEST_F(AddVideoTest, AVideoAlreadyInTheLibraryGetsTheMessageAndNoCoverWindow) {
    const std::string orange = testDataPath("solid_orange_320x180_2s.mp4");
    folder.writeLibrary({orange});
    const std::string before = records();
    start();

    askToAdd();
    chooseInFileDialog(widePath("solid_orange_320x180_2s.mp4"));
    const HWND message = waitForMessageBox(program->id(), kTimeoutMs);
    ASSERT_TRUE(message);
    // Comparing the whole list also shows that the message is the only static text in the box.
    EXPECT_EQ(dialogChildTexts(message, L"Static"), std::vector<std::wstring>{kDuplicateVideoMessage});
    EXPECT_EQ(dialogChildTexts(message, L"Button").size(), 1u) << "OK only";
    EXPECT_FALSE(dialogShowsIcon(message));
    EXPECT_EQ(coverWindow(), nullptr);
    pressDialogButton(message, IDOK);
    EXPECT_TRUE(waitUntil([&] { return !::IsWindow(message); }, kTimeoutMs));
    // Checked again after the message is closed, since a cover window could also open only then.
    EXPECT_EQ(coverWindow(), nullptr);
    EXPECT_EQ(records(), before);

    // The same path in other letter case is another video.
    std::wstring otherCase = widePath("solid_orange_320x180_2s.mp4");
    // "solid_orange" has 12 characters. Windows file names ignore case, so the changed path still
    // opens the same file, but it differs from the stored text.
    otherCase.replace(otherCase.find(L"solid_orange"), 12, L"SOLID_ORANGE");
    askToAdd();
    chooseInFileDialog(otherCase);
    HWND window = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (window = coverWindow()) != nullptr; }, kTimeoutMs));
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(waitUntil([&] { return !::IsWindow(window); }, kTimeoutMs));
    exitByHotkey();
}

// A second add while the cover window is open is not started (MainWindow stays usable
// meanwhile, on another monitor); the first one goes on alone.
TEST_F(AddVideoTest, NoSecondAddWhileTheCoverWindowIsOpen) {
    const std::string orange = testDataPath("solid_orange_320x180_2s.mp4");
    folder.writeLibrary({orange});
    const std::string before = records();
    start();

    askToAdd();
    chooseInFileDialog(widePath(kBlueVideo));
    HWND window = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (window = coverWindow()) != nullptr; }, kTimeoutMs));
    askToAdd();
    // Null is the wanted result here: no dialog may appear within two seconds.
    EXPECT_EQ(waitForFileDialog(program->id(), 2000), nullptr) << "a second add began";
    // The same handle shows that the first cover window is still open and was not replaced by
    // another.
    EXPECT_EQ(coverWindow(), window);

    ::PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(waitUntil([&] { return !::IsWindow(window); }, kTimeoutMs));
    ::SendMessageW(mainWindow, WM_NULL, 0, 0);
    EXPECT_EQ(records(), before);

    // Once it is closed the command works again.
    askToAdd();
    const HWND dialog = waitForFileDialog(program->id(), kTimeoutMs);
    ASSERT_TRUE(dialog);
    // The dialog's appearance is the proof, so it is cancelled and the library stays as it was.
    pressDialogButton(dialog, IDCANCEL);
    exitByHotkey();
}

// A path the record file cannot hold is refused with a message and nothing is added: one
// the system's code page cannot hold would be stored with "?" in it, and one holding a
// field marker of the record file would be read back cut short; neither could play.
TEST_F(AddVideoTest, AFileWhosePathTheRecordFileCannotHoldIsRefusedWithAMessage) {
    const std::string orange = testDataPath("solid_orange_320x180_2s.mp4");
    folder.writeLibrary({orange});
    const std::string before = records();
    // Thai letters: in neither the Western nor the Chinese code page.
    const wchar_t* const names[] = {L"\u0E27\u0E34\u0E14\u0E35\u0E42\u0E2D.mp4", L"sea@tpdz@sun.mp4", L"sea@BZNR@sun.mp4"};
    for (const wchar_t* name : names) {
        ASSERT_TRUE(::CopyFileW(widePath(kBlueVideo).c_str(), folder.file(name).c_str(), FALSE));
    }
    start();

    for (const wchar_t* name : names) {
        SCOPED_TRACE(narrowToAnsi(name));
        askToAdd();
        chooseInFileDialog(folder.file(name));
        const HWND message = waitForMessageBox(program->id(), kTimeoutMs);
        ASSERT_TRUE(message);
        EXPECT_EQ(dialogChildTexts(message, L"Static"), std::vector<std::wstring>{kUnstorablePathMessage});
        EXPECT_EQ(coverWindow(), nullptr);
        pressDialogButton(message, IDOK);
        EXPECT_TRUE(waitUntil([&] { return !::IsWindow(message); }, kTimeoutMs));
        EXPECT_EQ(coverWindow(), nullptr);
        EXPECT_EQ(records(), before);
        EXPECT_EQ(::GetFileAttributesW(folder.file(L"Shipintupinmulu").c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(tileCount(mainWindow), 1);
    }
    exitByHotkey();
}

// With the cover folder's name taken by a file the cover cannot be stored: the user is
// told that the library could not be changed and why, and nothing is added (before, the
// record went in naming the first video's cover).
TEST_F(AddVideoTest, AnAddWhoseCoverCannotBeStoredSaysSoAndAddsNothing) {
    const std::string orange = testDataPath("solid_orange_320x180_2s.mp4");
    folder.writeLibrary({orange});
    folder.writeFile(L"Shipintupinmulu", "not a folder");
    const std::string before = records();
    start();

    askToAdd();
    chooseInFileDialog(widePath(kBlueVideo));
    clickCoverWhenShowing(kBlue);
    const HWND message = waitForMessageBox(program->id(), kTimeoutMs);
    ASSERT_TRUE(message) << "no message";
    const std::vector<std::wstring> texts = dialogChildTexts(message, L"Static");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind(kLibraryChangeFailedMessage, 0), 0u) << narrowToAnsi(texts[0]);
    EXPECT_GT(texts[0].size(), std::wstring(kLibraryChangeFailedMessage).size()) << "no reason given";
    pressDialogButton(message, IDOK);
    EXPECT_TRUE(waitUntil([&] { return !::IsWindow(message); }, kTimeoutMs));
    EXPECT_EQ(records(), before);
    EXPECT_EQ(readWholeFile(folder.file(L"Shipintupinmulu")), "not a folder");
    EXPECT_EQ(tileCount(mainWindow), 1);
    exitByHotkey();
}

}  // namespace
