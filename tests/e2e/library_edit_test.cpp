// The library in the real program, changed as a user changes it: a video removed from the
// tile menu (the one playing, the last one, one whose record file cannot be written), a
// tile renamed in place, a tile dragged to another place, files and a folder dropped on
// MainWindow.

#include "app/hotkey_actions.h"
#include "app/main_window.h"
#include "core/record_file.h"
#include "e2e/desktop_windows.h"
#include "e2e/library_ui.h"
#include "e2e/program_folder.h"
#include "library/add_video.h"
#include "library/cover_capture_window.h"
#include "library/library_change.h"
#include "library/library_edit.h"
#include "playback/control_panel.h"
#include "support/dev_shell.h"
#include "support/dialog_driver.h"
#include "support/engine_waits.h"
#include "support/solid_bmp.h"
#include "support/test_data.h"
#include "util/ansi_text.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdlib>
#include <optional>

namespace {

constexpr DWORD kTimeoutMs = 30000;
constexpr wchar_t kRecordFile[] = L"chengxupeizhishipinwenjian.peizhi";

// The names go without ".mp4": record() and the copies append it, while the caption of a tile and
// the title of MainWindow are compared with the bare name.
const std::string kBlue = "solid_blue_160x90_12s", kMagenta = "solid_magenta_160x90_12s",
                  kOrange = "solid_orange_320x180_2s";

std::wstring wide(const std::string& text) { return widenAnsi(text); }

// A folder counts as well as a file, and a failure to read the attributes for another reason
// counts as absent.
bool exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// An edit box's text: another process's box answers WM_GETTEXT, not GetWindowText.
std::wstring editText(HWND edit) {
    // Zeroed, so the text ends properly even if the box answers nothing. A text longer than 511
    // characters comes back cut.
    wchar_t text[512]{};
    ::SendMessageW(edit, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
    return text;
}

// Looks among the top-level windows by class alone and gives null when there is none. The drop
// test uses it both to catch each window and to show at the end that no further one opened.
HWND coverWindow() { return ::FindWindowW(CoverCaptureWindow::kClassName, nullptr); }

// A test writes its library first, then calls start(), then showMainWindow(), and only then
// touches the tiles, because the tile helpers use the real mouse and keyboard. A failed ASSERT
// inside a helper leaves just that helper: the test body goes on with its next line.
class LibraryEditTest : public testing::Test {
protected:
    // keepTrace() comes before any program is started from the folder. When the shell does not
    // start, the fatal failure makes gtest skip the test body, while TearDown still runs.
    void SetUp() override {
        folder.keepTrace();
        shell = startDevShell(L"win7");
        ASSERT_TRUE(shell);
    }
    void TearDown() override { folder.printTraceIfFailed(); }

    // The library's records as the program writes them, covers 0, 1, … beside it.
    void useLibrary(const std::vector<std::string>& names, const std::string& between = "\r\n") {
        // Fails when the folder is already there, so a test calls this once.
        ASSERT_TRUE(::CreateDirectoryW(folder.file(L"Shipintupinmulu").c_str(), nullptr));
        std::string records;
        for (size_t i = 0; i < names.size(); ++i) {
            // The separator stands between records only, with nothing after the last one. The
            // tests compare the whole file, so a trailing line break would count as a difference.
            if (i > 0) records += between;
            records += record(names[i], static_cast<int>(i));
            folder.writeFile(L"Shipintupinmulu\\" + std::to_wstring(i) + L".jpg", solidBmp(64, 36, 200, 20, 20));
        }
        folder.writeFile(kRecordFile, records);
    }
    // Builds the bytes expected in the record file, with ANSI paths. The cover number is the one
    // given by useLibrary() and stays with the video: after a move or a removal magenta is still
    // record(kMagenta, 1). The note is where a name given by the user is stored; empty means the
    // file's own name.
    std::string record(const std::string& name, int cover, const std::string& note = "") const {
        return formatRecord(testDataPath((name + ".mp4").c_str()),
                            folder.ansiPath() + "\\Shipintupinmulu\\" + std::to_string(cover) + ".jpg", note);
    }
    std::wstring coverFile(int n) const { return folder.file(L"Shipintupinmulu\\" + std::to_wstring(n) + L".jpg"); }

    // Needs the record file in place. The window handles taken here serve the whole test, so a
    // test that starts the program another way has to set them itself.
    void start() {
        program = folder.startProgram();
        ASSERT_TRUE(program);
        mainWindow = findMainWindow();
        list = ::GetDlgItem(mainWindow, MainWindow::kListId);
    }
    // MainWindow in front, as the hotkey brings it.
    void showMainWindow() {
        ::PostMessageW(mainWindow, WM_HOTKEY, kShowHideHotkey, 0);
        // The posted message returns before the window is shown, hence the wait. Being in front
        // matters because injected clicks land on whatever window lies under the pointer.
        ASSERT_TRUE(waitUntil([&] { return ::IsWindowVisible(mainWindow) && ::GetForegroundWindow() == mainWindow; },
                              kTimeoutMs));
    }
    // Waits as long as a video may take to open, since the title follows the video playing. Where
    // a title must not have changed, the tests read windowText() once instead.
    bool titleIs(const std::wstring& title) const {
        return waitUntil([&] { return windowText(mainWindow) == title; }, kEngineOpenWaitMs);
    }
    // Reads the file anew on each call, so it can be polled inside waitUntil().
    std::string records() const { return readWholeFile(folder.file(kRecordFile)); }
    // This message carries no pointer, so it works across processes without memory taken in the
    // program.
    int tiles() const { return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

    // Answers the Yes/No question of a removal, naming the video.
    void answerRemoval(const std::wstring& named, int button) {
        const HWND question = waitForMessageBox(program->id(), kTimeoutMs);
        ASSERT_TRUE(question) << "no question";
        // The box may hold a Static for its icon too, so the question is taken from the last one.
        const std::vector<std::wstring> texts = dialogChildTexts(question, L"Static");
        ASSERT_FALSE(texts.empty());
        // The quotation marks belong to the text searched for, so a longer name that merely
        // contains this one does not match.
        EXPECT_NE(texts.back().find(L"“" + named + L"”"), std::wstring::npos) << narrowToAnsi(texts.back());
        pressDialogButton(question, button);
        // Only when the question is gone can a later waitForMessageBox() be sure to find a
        // different box.
        ASSERT_TRUE(waitUntil([&] { return !::IsWindow(question); }, kTimeoutMs));
    }
    // Returns once the question has closed, which says nothing yet about the record file: the
    // caller waits for the result it expects.
    void remove(int tile, const std::wstring& named) {
        ASSERT_TRUE(chooseTileMenuItem(program->handle(), list, tile, kRemoveItem)) << "no tile menu";
        answerRemoval(named, IDYES);
    }
    // Renames the tile in place: the menu item, the text typed into the caption, Enter.
    void rename(int tile, const std::wstring& text) {
        ASSERT_TRUE(chooseTileMenuItem(program->handle(), list, tile, kRenameItem)) << "no tile menu";
        HWND edit = nullptr;
        // The list makes the edit box as its own child when the caption is opened for editing. The
        // lambda stores the handle while it polls, so edit is set once the wait succeeds.
        ASSERT_TRUE(waitUntil([&] { return (edit = ::FindWindowExW(list, nullptr, L"Edit", nullptr)) != nullptr; },
                              kTimeoutMs))
            << "no caption to edit";
        const std::wstring caption = tileCaption(program->handle(), list, tile);
        // Also makes sure the box has been filled before its text is replaced below.
        EXPECT_TRUE(waitUntil([&] { return editText(edit) == caption; }, kTimeoutMs)) << "the caption as it stood";
        ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // Enter goes to the window with the keyboard focus, here the caption's box, and ends the
        // edit by accepting it.
        pressKey(VK_RETURN);
        // The box goes away for a refused name as well, so the caller has to check what became of
        // the edit.
        ASSERT_TRUE(waitUntil([&] { return !::IsWindow(edit); }, kTimeoutMs));
    }
    // The last step of a test that got this far: the exit code 0 shows that the program ended in
    // order and did not crash on the way out.
    void exitProgram() {
        ::PostMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(MainWindow::kExitCommand, 0), 0);
        EXPECT_EQ(program->waitForExit(kTimeoutMs), 0u);
    }

    ProgramFolder folder;
    // Members are destroyed in reverse order: program, then shell, then folder. The folder thus
    // outlives the process started from it.
    std::optional<ChildProcess> shell, program;
    HWND mainWindow = nullptr, list = nullptr;
};

// The removed record takes the line break after it along, so the file then begins with "; mine"
// and the second separator is untouched. The same removal is first refused and then confirmed,
// which shows that the answer decides.
TEST_F(LibraryEditTest, RemovingThePlayingVideoPlaysTheNextAndKeepsTheRest) {
    // Stray text between the records, as a hand edit leaves it.
    useLibrary({kBlue, kMagenta, kOrange}, "\r\n; mine\r\n");
    start();
    ASSERT_TRUE(titleIs(wide(kBlue)));
    showMainWindow();

    // Asked No: nothing changes.
    ASSERT_TRUE(chooseTileMenuItem(program->handle(), list, 1, kRemoveItem));
    answerRemoval(wide(kBlue), IDNO);
    EXPECT_EQ(tiles(), 3);

    remove(1, wide(kBlue));
    // This wait comes before the checks below, which read the file, the covers and the tiles once
    // without waiting.
    EXPECT_TRUE(titleIs(wide(kMagenta))) << "the next one does not play";
    // The text between the records stays where it was.
    EXPECT_EQ(records(), "; mine\r\n" + record(kMagenta, 1) + "\r\n; mine\r\n" + record(kOrange, 2));
    EXPECT_FALSE(exists(coverFile(0)));
    // The covers are not renumbered: magenta keeps 1.jpg although its record is now the first.
    EXPECT_TRUE(exists(coverFile(1)));
    EXPECT_TRUE(exists(widenAnsi(testDataPath((kBlue + ".mp4").c_str())))) << "the video file stays";
    EXPECT_EQ(tiles(), 2);
    EXPECT_EQ(tileCaption(program->handle(), list, 1), wide(kMagenta));
    exitProgram();
}

TEST_F(LibraryEditTest, RemovingTheLastVideoShowsTheIdlePictureAndAsksNothing) {
    useLibrary({kBlue});
    start();
    ASSERT_TRUE(titleIs(wide(kBlue)));
    showMainWindow();
    remove(1, wide(kBlue));
    EXPECT_TRUE(waitUntil([&] { return records().empty(); }, kTimeoutMs)) << records();
    EXPECT_FALSE(exists(coverFile(0)));
    EXPECT_TRUE(titleIs(MainWindow::kInitialCaption));
    EXPECT_EQ(tiles(), 0);
    // No dialog of the first start: the empty library is the user's choice.
    EXPECT_EQ(waitForFileDialog(program->id(), 2000), nullptr);
    // The two seconds spent above on the file dialog gave a message box time to appear too, so no
    // further wait is needed.
    EXPECT_EQ(waitForMessageBox(program->id(), 0), nullptr);
    // The play button no longer offers a pause: nothing plays.
    const HWND panel = ::FindWindowW(ControlPanel::kClassName, nullptr);
    // The button reads so while a video plays. The test asks only that this text is gone, not
    // which one replaces it.
    EXPECT_TRUE(waitUntil([&] { return windowText(::GetDlgItem(panel, ControlPanel::kPlayId)) != L"暂停"; },
                          kTimeoutMs));
    exitProgram();
}

// The program's folder cannot be written (a read-only filesystem): the removal says so,
// and the record file, the cover and the tiles stay as they were.
TEST_F(LibraryEditTest, ARemovalThatCannotBeWrittenChangesNothing) {
    // Both variables lead to the same folder: through the source it can be written, through the
    // view it cannot. The test prepares and checks the files through the first and runs the
    // program through the second.
    const wchar_t* source = ::_wgetenv(L"ZEPHYR_READ_ONLY_PROGRAM_SOURCE");
    const wchar_t* view = ::_wgetenv(L"ZEPHYR_READ_ONLY_PROGRAM_FOLDER");
    if (!source || !view) GTEST_SKIP() << "no read-only folder (scripts/windows-tests.sh mounts one when run as root)";
    ProgramFolder writable(source);
    const std::wstring viewed = std::wstring(view) + L"\\" + writable.name();
    // record() does not fit here, as it names covers in the fixture's own folder. These paths are
    // the ones the program sees, through the view.
    const std::string before = formatRecord(testDataPath((kBlue + ".mp4").c_str()),
                                            ansiText(viewed) + "\\Shipintupinmulu\\0.jpg", "") +
                               "\r\n" +
                               formatRecord(testDataPath((kMagenta + ".mp4").c_str()),
                                            ansiText(viewed) + "\\Shipintupinmulu\\1.jpg", "");
    writable.writeFile(kRecordFile, before);
    ASSERT_TRUE(::CreateDirectoryW(writable.file(L"Shipintupinmulu").c_str(), nullptr));
    writable.writeFile(L"Shipintupinmulu\\0.jpg", solidBmp(64, 36));

    // Started from the view, the program has the read-only folder as its own, and its attempt to
    // write the record file fails.
    program = startProgramAt(viewed + L"\\zephyrdesk.exe");
    ASSERT_TRUE(program);
    mainWindow = findMainWindow();
    list = ::GetDlgItem(mainWindow, MainWindow::kListId);
    ASSERT_TRUE(titleIs(wide(kBlue)));
    showMainWindow();
    remove(1, wide(kBlue));
    // remove() has waited for the question to close, so this is a second box, the report of the
    // failure.
    const HWND message = waitForMessageBox(program->id(), kTimeoutMs);
    ASSERT_TRUE(message) << "no message";
    const std::vector<std::wstring> texts = dialogChildTexts(message, L"Static");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], libraryChangeFailedMessage(ERROR_ACCESS_DENIED));
    pressDialogButton(message, IDOK);
    // Read through the writable path, which shows the same file, and compared byte for byte.
    EXPECT_EQ(readWholeFile(writable.file(kRecordFile)), before);
    EXPECT_TRUE(exists(writable.file(L"Shipintupinmulu\\0.jpg")));
    EXPECT_EQ(tiles(), 2);
    // Read once, without a wait: the title must not have changed at all.
    EXPECT_EQ(windowText(mainWindow), wide(kBlue)) << "it goes on playing";
    exitProgram();
}

TEST_F(LibraryEditTest, ARenamedTileShowsItsNameAndAClearedOneTheFilesName) {
    useLibrary({kBlue, kMagenta});
    start();
    ASSERT_TRUE(titleIs(wide(kBlue)));
    showMainWindow();

    rename(1, L"海边日落");
    // The new name lands in the note of the first record, in ANSI, and the second record stays as
    // it was. The wait is needed because the edit box can be gone before the file is written.
    EXPECT_TRUE(waitUntil([&] { return records() == record(kBlue, 0, ansiText(L"海边日落")) + "\r\n" + record(kMagenta, 1); },
                          kTimeoutMs))
        << records();
    EXPECT_TRUE(titleIs(L"海边日落")) << "the title names the video playing by its new name";
    EXPECT_EQ(tileCaption(program->handle(), list, 1), L"海边日落");

    // A name the record file cannot hold is refused with a message, and nothing changes.
    rename(1, L"sea@dusk");
    const HWND message = waitForMessageBox(program->id(), kTimeoutMs);
    ASSERT_TRUE(message) << "no message";
    EXPECT_EQ(dialogChildTexts(message, L"Static"), std::vector<std::wstring>{kUnstorableNameMessage});
    pressDialogButton(message, IDOK);
    ASSERT_TRUE(waitUntil([&] { return !::IsWindow(message); }, kTimeoutMs));
    // Still the state left by the first rename: the refused name neither replaces the stored one
    // nor clears it.
    EXPECT_EQ(records(), record(kBlue, 0, ansiText(L"海边日落")) + "\r\n" + record(kMagenta, 1));
    EXPECT_EQ(tileCaption(program->handle(), list, 1), L"海边日落");

    // No name gives the file's own back. (Emptied, the caption's edit box reports a cancel
    // under Wine; a blank is no name either.)
    rename(1, L" ");
    // The note is empty again, so the file is back to the very bytes useLibrary() wrote.
    EXPECT_TRUE(waitUntil([&] { return records() == record(kBlue, 0) + "\r\n" + record(kMagenta, 1); }, kTimeoutMs))
        << records();
    EXPECT_TRUE(titleIs(wide(kBlue)));
    EXPECT_EQ(tileCaption(program->handle(), list, 1), wide(kBlue));
    exitProgram();
}

TEST_F(LibraryEditTest, ADraggedTileMovesItsRecordAndNextFollowsTheNewOrder) {
    useLibrary({kBlue, kMagenta, kOrange});
    start();
    ASSERT_TRUE(titleIs(wide(kBlue)));
    showMainWindow();

    // The first tile let go right of the last one.
    const RECT last = tileScreenRect(program->handle(), list, 3);
    // Four pixels inside the right edge and halfway down: for a tile from 200 to 300 the point is
    // x = 296, well past its middle, so the drop means after this tile and not before it.
    dragTile(program->handle(), list, 1, POINT{last.right - 4, (last.top + last.bottom) / 2});
    EXPECT_TRUE(waitUntil([&] {
        return records() == record(kMagenta, 1) + "\r\n" + record(kOrange, 2) + "\r\n" + record(kBlue, 0);
    }, kTimeoutMs)) << records();
    EXPECT_EQ(tileCaption(program->handle(), list, 3), wide(kBlue));
    // A move changes the order only, so the title is read at once and must still be the same.
    EXPECT_EQ(windowText(mainWindow), wide(kBlue)) << "the video playing goes on";

    // Blue is the last now: next is the first, magenta.
    const HWND panel = ::FindWindowW(ControlPanel::kClassName, nullptr);
    ::PostMessageW(panel, WM_COMMAND, MAKEWPARAM(ControlPanel::kNextId, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(panel, ControlPanel::kNextId)));
    EXPECT_TRUE(titleIs(wide(kMagenta)));
    exitProgram();
}

TEST_F(LibraryEditTest, DroppedFilesAndAFolderAreAddedOneAfterAnotherWithOneMessage) {
    useLibrary({kOrange});
    // A folder with two videos and a file that is none.
    const std::wstring dropped = folder.file(L"dropped");
    ASSERT_TRUE(::CreateDirectoryW(dropped.c_str(), nullptr));
    // Copied in the reverse of their name order, so the order expected at the end cannot come from
    // the order of creation.
    for (const wchar_t* name : {L"b second.mp4", L"a first.mp4"}) {
        ASSERT_TRUE(::CopyFileW(widenAnsi(testDataPath("solid_teal_160x90_1s.mp4")).c_str(),
                                (dropped + L"\\" + name).c_str(), FALSE));
    }
    folder.writeFile(L"dropped\\notes.txt", "not a video");
    start();
    ASSERT_TRUE(titleIs(wide(kOrange)));
    showMainWindow();

    const std::wstring blue = widenAnsi(testDataPath((kBlue + ".mp4").c_str()));
    const std::wstring orange = widenAnsi(testDataPath((kOrange + ".mp4").c_str()));  // already there
    // Five files reach the program: blue, orange and three in the folder. Orange is a duplicate
    // and notes.txt no video, which leaves three to add.
    ASSERT_TRUE(dropFiles(program->handle(), mainWindow, {blue, orange, dropped}));
    // One cover window after another: blue, then the folder's videos by name.
    for (int added = 0; added < 3; ++added) {
        HWND window = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (window = coverWindow()) != nullptr && ::IsWindowVisible(window); }, kTimeoutMs))
            << "no cover window " << added;
        // The click that takes the cover goes to the video's own window when there is one,
        // otherwise to the cover window.
        const HWND player = ownedVideoWindow(window);
        ::PostMessageW(player ? player : window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
        ::PostMessageW(player ? player : window, WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
        // Without this wait the next round could find the same window again and click it twice.
        ASSERT_TRUE(waitUntil([&] { return !::IsWindow(window); }, kTimeoutMs)) << "cover " << added;
    }
    // Then the one message, naming the duplicate.
    const HWND message = waitForMessageBox(program->id(), kTimeoutMs);
    ASSERT_TRUE(message) << "no message";
    const std::vector<std::wstring> texts = dialogChildTexts(message, L"Static");
    ASSERT_EQ(texts.size(), 1u);
    // The exact text also shows that notes.txt is passed over without a word.
    EXPECT_EQ(texts[0], std::wstring(kDuplicateVideosHeading) + L"\n    " + wide(kOrange) + L".mp4");
    pressDialogButton(message, IDOK);
    ASSERT_TRUE(waitUntil([&] { return !::IsWindow(message); }, kTimeoutMs));
    // Neither the duplicate nor the text file opened a cover window.
    EXPECT_EQ(coverWindow(), nullptr);

    // The new records follow the one already there, in the order of the drop, with the folder's
    // videos sorted by name in its place.
    const LibraryRecords stored = parseRecords(records(), systemAnsiCodec());
    EXPECT_EQ(stored.videoPaths, (std::vector<std::string>{testDataPath((kOrange + ".mp4").c_str()),
                                                           testDataPath((kBlue + ".mp4").c_str()),
                                                           ansiText(dropped + L"\\a first.mp4"),
                                                           ansiText(dropped + L"\\b second.mp4")}));
    EXPECT_TRUE(waitUntil([&] { return tiles() == 4; }, kTimeoutMs));
    // A box for each file would show up within this second.
    EXPECT_EQ(waitForMessageBox(program->id(), 1000), nullptr) << "one message only";
    exitProgram();
}

}  // namespace
