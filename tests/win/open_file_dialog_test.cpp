// The open-file dialog shown on this thread and answered from another one, as a user
// would: a typed name and Open, or Cancel.

#include "e2e/process_helpers.h"
#include "engine/aplayer.h"
#include "library/open_file_dialog.h"
#include "library/video_kinds.h"
#include "support/dialog_driver.h"
#include "support/test_data.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <functional>
#include <thread>

namespace {

// Limits only the wait for the dialog to appear, not the time taken to answer it.
constexpr DWORD kDialogTimeoutMs = 20000;
constexpr int kFileTypeComboId = 0x470;  // cmb1

std::wstring currentDirectory() {
    wchar_t path[MAX_PATH * 2]{};
    ::GetCurrentDirectoryW(static_cast<DWORD>(std::size(path)), path);
    return path;
}

// Runs `show` while a second thread waits for the dialog and hands it to `answer`.
std::wstring answerDialog(const std::function<std::wstring()>& show, const std::function<void(HWND dialog)>& answer) {
    // show() blocks this thread until the dialog closes, so the answer has to come from another
    // one. If no dialog appears in time, a failure is recorded and whatever show() returns is
    // still passed on.
    std::thread user([&] {
        const HWND dialog = waitForFileDialog(::GetCurrentProcessId(), kDialogTimeoutMs);
        if (!dialog) {
            ADD_FAILURE() << "no open-file dialog appeared";
            return;
        }
        answer(dialog);
    });
    // Returns only once the dialog is closed, so every answer must end by choosing a file or
    // pressing a button.
    const std::wstring chosen = show();
    // The thread uses this function's parameters by reference and must finish before they go;
    // destroying a thread that was not joined would also end the program.
    user.join();
    return chosen;
}

// The reported length leaves out the terminating null that CB_GETLBTEXT writes, so "Video" needs a
// buffer of 6 and is then trimmed to 5. An index without an entry gives a negative length and so
// an empty string.
std::wstring comboText(HWND combo, int index) {
    const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
    if (length < 0) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

// The current directory belongs to the whole process, so it is saved before each test and put back
// afterwards. Tests start in a folder other than the one holding the clip, which makes a change of
// directory by the dialog visible.
class OpenFileDialogTest : public testing::Test {
protected:
    void SetUp() override {
        startDirectory = currentDirectory();
        videos.writeFile(L"clip.mp4", "not really a video");
        ::SetCurrentDirectoryW(elsewhere.path().c_str());
    }
    // Runs before the members are destroyed, so neither temporary folder is still the current
    // directory then; Windows does not remove a directory that a process is using as its current
    // one.
    void TearDown() override { ::SetCurrentDirectoryW(startDirectory.c_str()); }

    std::wstring startDirectory;
    TempFolder videos;
    TempFolder elsewhere;
};

TEST_F(OpenFileDialogTest, GivesTheChosenOrTypedPathAndNothingOnCancel) {
    const std::wstring existing = videos.file(L"clip.mp4");
    // Its folder exists but the file is never written, so the path can only come from the typed
    // name.
    const std::wstring missing = videos.file(L"never made.mp4");  // flags 0: accepted as typed
    EXPECT_EQ(answerDialog([] { return showOpenFileDialog(nullptr); },
                           [&](HWND dialog) { chooseFileInDialog(dialog, existing); }),
              existing);
    EXPECT_EQ(answerDialog([] { return showOpenFileDialog(nullptr); },
                           [&](HWND dialog) { chooseFileInDialog(dialog, missing); }),
              missing);
    EXPECT_EQ(answerDialog([] { return showOpenFileDialog(nullptr); },
                           [&](HWND dialog) { pressDialogButton(dialog, IDCANCEL); }),
              L"");
}

TEST_F(OpenFileDialogTest, ShowsTheTitleAndTheFilterPairsItIsGiven) {
    // A filter alternates names and patterns, and the combo box lists the names:
    // "Video|*.mp4|All|*.*" makes two entries, Video and All. The first case passes no title or
    // filter and so checks the defaults.
    struct Case {
        std::function<std::wstring()> show;
        std::wstring title;
        std::vector<std::wstring> fileTypes;
    } cases[] = {
        {[] { return showOpenFileDialog(nullptr); }, L"打开文件", {L"所有文件(*.*)"}},
        {[] { return showOpenFileDialog(nullptr, std::nullopt, L"Pick one", L"Video|*.mp4|All|*.*"); },
         L"Pick one",
         {L"Video", L"All"}},
    };
    for (const Case& c : cases) {
        answerDialog(c.show, [&](HWND dialog) {
            // The texts as given, Chinese ones included (the tests run on a Chinese system).
            EXPECT_EQ(windowText(dialog), c.title);
            const HWND types = ::GetDlgItem(dialog, kFileTypeComboId);
            // The count is checked before the texts, so a surplus entry is noticed too.
            ASSERT_EQ(::SendMessageW(types, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(c.fileTypes.size()));
            for (size_t i = 0; i < c.fileTypes.size(); ++i) {
                EXPECT_EQ(comboText(types, static_cast<int>(i)), c.fileTypes[i]);
            }
            pressDialogButton(dialog, IDCANCEL);
        });
    }
}

TEST_F(OpenFileDialogTest, PutsTheWorkingDirectoryBackUnlessToldToKeepIt) {
    const std::wstring file = videos.file(L"clip.mp4");
    auto choose = [&](HWND dialog) { chooseFileInDialog(dialog, file); };
    auto cancel = [](HWND dialog) { pressDialogButton(dialog, IDCANCEL); };

    // The dialog is pointed at the clip's folder while the current directory is elsewhere, so a
    // directory left behind by the dialog would differ from the expected one.
    answerDialog([&] { return showOpenFileDialog(nullptr, videos.path()); }, choose);
    EXPECT_EQ(currentDirectory(), elsewhere.path()) << "after a choice";
    answerDialog([&] { return showOpenFileDialog(nullptr, videos.path()); }, cancel);
    EXPECT_EQ(currentDirectory(), elsewhere.path()) << "after a cancel";

    // Kept: where Windows left it, the chosen file's folder.
    answerDialog(
        [&] { return showOpenFileDialog(nullptr, videos.path(), kOpenFileDialogTitle, kAllFilesFilter, true); },
        choose);
    // This leaves the process in the clip's folder, which TearDown undoes.
    EXPECT_EQ(currentDirectory(), videos.path());
}

// The add command's dialog: every kind Media Foundation reports first (under Wine it
// reports none, so MPEG-4's three), MP4 alone second; several files chosen at once.
TEST_F(OpenFileDialogTest, OffersThePlayableKindsAndGivesSeveralChosenFiles) {
    const std::vector<std::wstring>& kinds = playableVideoExtensions();
    std::wstring reported;
    for (const wchar_t* type = APlayer_GetPlayableTypes(); *type; type += std::wcslen(type) + 1) {
        reported += std::wstring(type) + L" ";
    }
    std::wstring offered;
    for (const std::wstring& kind : kinds) offered += L"*" + kind + L" ";
    std::printf("Media Foundation reports: %ls\nthe dialog offers: %ls\n", reported.empty() ? L"(nothing)" : reported.c_str(),
                offered.c_str());
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(std::vector<std::wstring>(kinds.begin(), kinds.begin() + 3), (std::vector<std::wstring>{L".mp4", L".m4v", L".mov"}));

    videos.writeFile(L"other.mov", "not really a video either");
    const std::vector<std::wstring> chosen = [&] {
        std::vector<std::wstring> result;
        answerDialog(
            [&] {
                result = showOpenFilesDialog(nullptr, videos.path(), kOpenFileDialogTitle, playableVideoFilter(), false);
                return std::wstring();
            },
            [&](HWND dialog) {
                const HWND types = ::GetDlgItem(dialog, kFileTypeComboId);
                EXPECT_EQ(::SendMessageW(types, CB_GETCOUNT, 0, 0), 2);
                EXPECT_EQ(comboText(types, 0), L"所有视频文件");
                EXPECT_EQ(comboText(types, 1), L"MP4 视频文件");
                chooseFileInDialog(dialog, L"\"clip.mp4\" \"other.mov\"");
            });
        return result;
    }();
    EXPECT_EQ(chosen, (std::vector<std::wstring>{videos.file(L"clip.mp4"), videos.file(L"other.mov")}));
}

}  // namespace
