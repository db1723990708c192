// The release as a user meets it, under Wine: the installer run silently into a fresh
// prefix, the installed program playing a library on the stand-in desktop, a newer
// version installed over the running program, and the uninstaller run silently.
// tests/install/install_test.sh makes the packages and runs this program with
//   ZEPHYR_SETUP, ZEPHYR_UPDATE_SETUP      the installer, and one of a newer version
//   ZEPHYR_VERSION, ZEPHYR_UPDATE_VERSION  their versions
// Each step prints what it saw.

#include "core/program_names.h"
#include "e2e/autostart_probe.h"
#include "e2e/desktop_windows.h"
#include "e2e/program_folder.h"
#include "install/install_probe.h"
#include "install/process_tree.h"
#include "support/dialog_driver.h"
#include "support/solid_bmp.h"
#include "support/test_data.h"
#include "util/file_io.h"
#include "util/trace.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

namespace {

constexpr DWORD kInstallTimeoutMs = 60000;
constexpr DWORD kProgramTimeoutMs = 30000;

constexpr const wchar_t* kProgramName = kProgramFileName;
constexpr const wchar_t* kWatchdogName = kWatchdogFileName;
constexpr wchar_t kUninstallerName[] = L"uninstall.exe";
const char* const kVideos[] = {"solid_teal_160x90_1s.mp4", "solid_orange_320x180_2s.mp4"};
const wchar_t* const kVideoTitles[] = {L"solid_teal_160x90_1s", L"solid_orange_320x180_2s"};

std::wstring environmentText(const wchar_t* name) {
    wchar_t value[1024]{};
    const DWORD length = ::GetEnvironmentVariableW(name, value, static_cast<DWORD>(std::size(value)));
    return length > 0 && length < std::size(value) ? value : L"";
}

// For the lines the test prints, whatever the system's code page.
std::string utf8(const std::wstring& text) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(n > 0 ? n - 1 : 0, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), n, nullptr, nullptr);
    return bytes;
}

bool isDefaultButton(HWND button) {
    return (::GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// What the installer's pages should say in the system's language (Wine takes it from
// the locale that the test runs in).
struct Language {
    const wchar_t* name;
    const wchar_t* setupCaption;      // the installer's window: "ZephyrDesk <version> ..."
    const wchar_t* uninstallCaption;  // the uninstaller's
    const wchar_t* libraryWord;       // in the question whether to remove the library
};

const Language& systemLanguage() {
    static const Language chinese{L"Chinese", L"安装", L"卸载", L"视频库"};
    static const Language english{L"English", L"Setup", L"Uninstall", L"library"};
    return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_CHINESE ? chinese : english;
}

void report(const std::string& line) {
    std::printf("[installation] %s\n", line.c_str());
    std::fflush(stdout);
}

// Where an installer puts the program unless told otherwise: for the x86 program
// "Program Files (x86)" on 64-bit Windows, "Program Files" on 32-bit Windows.
std::wstring defaultInstallFolder() {
#ifdef _WIN64
    return shellFolder(CSIDL_PROGRAM_FILES) + L"\\ZephyrDesk";
#else
    return shellFolder(CSIDL_PROGRAM_FILESX86) + L"\\ZephyrDesk";
#endif
}

bool runsOn64BitWindows() {
    BOOL wow64 = FALSE;
    ::IsWow64Process(::GetCurrentProcess(), &wow64);
    return wow64 || sizeof(void*) == 8;
}

// The program whose MainWindow appears, other than the process `notId`.
std::optional<FoundProcess> waitForProgram(DWORD notId, DWORD timeoutMs) {
    return FoundProcess::byWindowClass(kMainWindowClassName, timeoutMs, notId);
}

// The watchdog whose window appears, other than the process `notId`.
std::optional<FoundProcess> waitForWatchdog(DWORD notId, DWORD timeoutMs) {
    return FoundProcess::byWindowClass(kWatchdogWindowClassName, timeoutMs, notId);
}

// It plays: the title names the first video, then, once that has ended, the second.
bool playsTheLibrary(const FoundProcess& program) {
    for (const wchar_t* title : kVideoTitles) {
        if (!waitUntil([&] { return windowText(program.window()) == title; }, kProgramTimeoutMs)) {
            report("the title stayed \"" + utf8(windowText(program.window())) + "\", waiting for \"" +
                   utf8(title) + "\"");
            return false;
        }
    }
    return true;
}

// A page or question of the installer or the uninstaller: a dialog with this title and
// a button `buttonId`.
HWND waitForInstallerDialog(const std::wstring& titlePart, int buttonId) {
    return waitForDialogWhere(
        [&](HWND dialog) {
            return windowText(dialog).find(titlePart) != std::wstring::npos && ::GetDlgItem(dialog, buttonId);
        },
        kProgramTimeoutMs);
}

// Runs an installer silently and returns its exit code.
std::optional<DWORD> runSilently(const std::wstring& installer) {
    std::optional<ChildProcess> run = ChildProcess::start(installer, {L"/S"});
    if (!run) return std::nullopt;
    return run->waitForExit(kInstallTimeoutMs);
}

// Runs the uninstaller as "Apps & features" does, through its uninstall command, and
// waits until it has ended together with the copy of itself that it hands over to (so
// that it can remove its own file).
std::optional<DWORD> runUninstallCommand(const std::wstring& command) {
    std::optional<ProcessTree> run = ProcessTree::start(command + L" /S");
    if (!run) return std::nullopt;
    return run->waitForEnd(kInstallTimeoutMs);
}

size_t countOf(const std::string& text, const std::string& line) {
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
    return count;
}

std::string describeFiles(const std::map<std::wstring, std::string>& files) {
    std::string text;
    for (const auto& [name, bytes] : files) text += utf8(name) + " (" + std::to_string(bytes.size()) + " bytes); ";
    return text.empty() ? "none" : text;
}

class InstallationTest : public testing::Test {
protected:
    void SetUp() override {
        setup = environmentText(L"ZEPHYR_SETUP");
        updateSetup = environmentText(L"ZEPHYR_UPDATE_SETUP");
        version = environmentText(L"ZEPHYR_VERSION");
        updateVersion = environmentText(L"ZEPHYR_UPDATE_VERSION");
        ASSERT_TRUE(fileExists(setup) && fileExists(updateSetup) && !version.empty() && !updateVersion.empty())
            << "run through tests/install/install_test.sh";
        folder = defaultInstallFolder();
        shortcut = shellFolder(CSIDL_COMMON_PROGRAMS) + L"\\ZephyrDesk.lnk";
        wchar_t temp[MAX_PATH + 1]{};
        ::GetTempPathW(MAX_PATH + 1, temp);
        shellLog = std::wstring(temp) + L"install-test-devshell.log";
    }

    std::wstring file(const wchar_t* name) const { return folder + L"\\" + name; }

    // The user's library beside the program: the record file listing two test videos
    // (which stay where they are, outside the folder), their covers and the volume.
    std::map<std::wstring, std::string> writeLibrary() const {
        std::vector<std::string> videos;
        for (const char* video : kVideos) videos.push_back(testDataPath(video));
        std::map<std::wstring, std::string> library{
            {L"chengxupeizhishipinwenjian.peizhi", libraryRecords(videos, ansiText(folder))},
            {L"Shipintupinmulu\\0.jpg", solidBmp(16, 9, 0x80, 0x80, 0)},
            {L"Shipintupinmulu\\1.jpg", solidBmp(16, 9, 0, 0x80, 0xff)},
            // Section "程序设置", key "音量调节" in GBK, volume 35.
            {L"rovedurarazi.ini", "[\xB3\xCC\xD0\xF2\xC9\xE8\xD6\xC3]\r\n\xD2\xF4\xC1\xBF\xB5\xF7\xBD\xDA=35\r\n"},
        };
        ::CreateDirectoryW(file(L"Shipintupinmulu").c_str(), nullptr);
        for (const auto& [name, bytes] : library) replaceFileAtomically(folder + L"\\" + name, bytes);
        return library;
    }

    // The folder's files apart from the program's own.
    std::map<std::wstring, std::string> libraryFiles() const {
        std::map<std::wstring, std::string> files = withoutCoverCopies(folderFiles(folder));
        for (const wchar_t* own : {kProgramName, kWatchdogName, kUninstallerName, kTraceFileName}) files.erase(own);
        return files;
    }
    // Without the small copies of the covers that the program makes beside them as it
    // shows the tiles: they come and go with the covers.
    static std::map<std::wstring, std::string> withoutCoverCopies(std::map<std::wstring, std::string> files) {
        std::erase_if(files, [](const auto& file) { return file.first.rfind(L"Shipintupinmulu\\thumbnails\\", 0) == 0; });
        return files;
    }

    void expectEntryOf(const std::wstring& expectedVersion) const {
        const std::optional<UninstallEntry> entry = uninstallEntry();
        ASSERT_TRUE(entry) << "no entry in Apps & features";
        EXPECT_EQ(entry->displayName, L"ZephyrDesk");
        EXPECT_EQ(entry->displayVersion, expectedVersion);
        EXPECT_EQ(entry->publisher, L"ZephyrDesk");
        EXPECT_EQ(entry->installLocation, folder);
        EXPECT_EQ(entry->uninstallString, L"\"" + file(kUninstallerName) + L"\"");
        EXPECT_EQ(entry->displayIcon, file(kProgramName) + L",0");
        // The size shown is the program's and its watchdog's, in KB.
        const auto programBytes = readWholeFile(file(kProgramName)).size() + readWholeFile(file(kWatchdogName)).size();
        EXPECT_GE(entry->estimatedSizeKb, programBytes / 1024);
        EXPECT_LE(entry->estimatedSizeKb, programBytes / 1024 + 1024);
        report("Apps & features: \"" + utf8(entry->displayName) + "\" " + utf8(entry->displayVersion) + " by " +
               utf8(entry->publisher) + ", " + std::to_string(entry->estimatedSizeKb) + " KB, uninstall " +
               utf8(entry->uninstallString));
    }

    std::string shellLogSince(size_t offset) const {
        const std::string log = readWholeFile(shellLog);
        return log.size() > offset ? log.substr(offset) : std::string();
    }

    std::wstring setup, updateSetup, version, updateVersion;
    std::wstring folder, shortcut, shellLog;
};

// Its pages speak Chinese on a Chinese system and English on any other (the script runs
// this test on both).
TEST_F(InstallationTest, PagesAreInTheSystemsLanguage) {
    const std::map<std::wstring, std::string> before = folderFiles(folder);
    std::optional<ProcessTree> run = ProcessTree::start(L"\"" + setup + L"\"");
    ASSERT_TRUE(run);
    const HWND page = waitForInstallerDialog(L"ZephyrDesk " + version, IDCANCEL);
    ASSERT_TRUE(page);
    EXPECT_EQ(windowText(page), L"ZephyrDesk " + version + L" " + systemLanguage().setupCaption);
    report("on a system in " + utf8(systemLanguage().name) + " the installer's first page is \"" +
           utf8(windowText(page)) + "\"");
    run.reset();  // ends the installer on its first page: nothing was installed
    EXPECT_EQ(folderFiles(folder), before);
    EXPECT_FALSE(uninstallEntry().has_value());
}

TEST_F(InstallationTest, InstallsPlaysUpdatesOverTheRunningProgramAndUninstallsKeepingTheLibrary) {
    std::optional<ChildProcess> shell = startDevShell(L"win7", shellLog);
    ASSERT_TRUE(shell);

    // 1. A silent installation into the fresh prefix.
    ASSERT_EQ(runSilently(setup), 0u);
    if (runsOn64BitWindows() && sizeof(void*) == 4) {
        EXPECT_NE(folder.find(L"\\Program Files (x86)\\"), std::wstring::npos) << utf8(folder);
    }
    EXPECT_EQ(folderFiles(folder).size(), 3u) << describeFiles(folderFiles(folder));
    ASSERT_TRUE(fileExists(file(kProgramName))) << utf8(folder);
    EXPECT_TRUE(fileExists(file(kWatchdogName)));
    EXPECT_TRUE(fileExists(file(kUninstallerName)));
    EXPECT_EQ(fileVersion(file(kProgramName)), version);
    EXPECT_EQ(fileVersion(file(kWatchdogName)), version);
    EXPECT_EQ(shortcutTarget(shortcut), file(kProgramName)) << utf8(shortcut);
    expectEntryOf(version);
    EXPECT_EQ(findMainWindow(), nullptr) << "a silent first installation starts nothing";
    report("installed " + utf8(version) + ": " + describeFiles(folderFiles(folder)) + "in " + utf8(folder) +
           "; shortcut " + utf8(shortcut) + " -> " + utf8(shortcutTarget(shortcut)));

    // 2. The installed program plays a library on the stand-in desktop, sets up its
    // autostart and starts its watchdog.
    const std::map<std::wstring, std::string> library = writeLibrary();
    replaceFileAtomically(file(kTraceFileName), "");  // the program's trace, for failures
    std::optional<ChildProcess> started = ChildProcess::start(file(kProgramName));
    ASSERT_TRUE(started);
    std::optional<FoundProcess> first = waitForProgram(0, kProgramTimeoutMs);
    ASSERT_TRUE(first) << "the installed program did not start";
    EXPECT_TRUE(playsTheLibrary(*first)) << readWholeFile(file(kTraceFileName));
    EXPECT_NE(::FindWindowExW(findProgman(), nullptr, kVideoWindowClass, nullptr), nullptr)
        << "video windows: " << videoWindowsFound();
    EXPECT_EQ(autostartValue(), L"\"" + file(kProgramName) + L"\"");
    EXPECT_TRUE(logonTaskRegistered());
    std::optional<FoundProcess> firstWatchdog = waitForWatchdog(0, kProgramTimeoutMs);
    ASSERT_TRUE(firstWatchdog) << "the installed program started no watchdog";
    EXPECT_EQ(firstWatchdog->imagePath(), file(kWatchdogName));
    report("the installed program (process " + std::to_string(first->id()) + ") played \"" + utf8(kVideoTitles[0]) +
           "\" then \"" + utf8(kVideoTitles[1]) + "\"; Run value " + utf8(autostartValue().value_or(L"(none)")) +
           ", logon task " + (logonTaskRegistered() ? "registered" : "missing") + "; its watchdog is process " +
           std::to_string(firstWatchdog->id()));

    // 3. A newer version installed over the running program and its watchdog: it ends
    // both (the program through its exit command: exit code 0, the shell's wallpaper
    // shown again once), keeps the library and starts the new program, which plays the
    // library again and starts the new watchdog.
    size_t logMark = readWholeFile(shellLog).size();
    ASSERT_EQ(runSilently(updateSetup), 0u);
    EXPECT_EQ(first->waitForExit(kProgramTimeoutMs), 0u) << "the old program did not end through its exit command";
    EXPECT_EQ(firstWatchdog->waitForExit(kProgramTimeoutMs), 0u) << "the old watchdog did not end";
    // Asked by the installer itself, before the program: nothing could start the old
    // program again meanwhile.
    EXPECT_NE(readWholeFile(file(kTraceFileName)).find("watchdog: asked to end"), std::string::npos)
        << readWholeFile(file(kTraceFileName));
    const std::string updateLog = shellLogSince(logMark);
    EXPECT_EQ(countOf(updateLog, "hide WorkerW"), 1u) << updateLog;
    EXPECT_EQ(countOf(updateLog, "show WorkerW"), 1u) << updateLog;
    std::optional<FoundProcess> second = waitForProgram(first->id(), kProgramTimeoutMs);
    ASSERT_TRUE(second) << "the update did not start the new program";
    EXPECT_EQ(second->imagePath(), file(kProgramName));
    EXPECT_TRUE(playsTheLibrary(*second)) << readWholeFile(file(kTraceFileName));
    EXPECT_EQ(fileVersion(file(kProgramName)), updateVersion);
    EXPECT_EQ(fileVersion(file(kWatchdogName)), updateVersion);
    std::optional<FoundProcess> secondWatchdog = waitForWatchdog(firstWatchdog->id(), kProgramTimeoutMs);
    ASSERT_TRUE(secondWatchdog) << "the new program started no watchdog";
    EXPECT_EQ(secondWatchdog->imagePath(), file(kWatchdogName));
    expectEntryOf(updateVersion);
    EXPECT_EQ(libraryFiles(), library) << "the library changed: " << describeFiles(libraryFiles());
    report("update to " + utf8(updateVersion) + ": the old program ended with code " +
           std::to_string(first->waitForExit(0).value_or(259)) + ", the new one (process " + std::to_string(second->id()) +
           ", " + utf8(second->imagePath()) + ") plays, watched by the new watchdog (process " +
           std::to_string(secondWatchdog->id()) + "); the old watchdog ended with code " +
           std::to_string(firstWatchdog->waitForExit(0).value_or(259)) + "; library kept: " +
           describeFiles(libraryFiles()));

    // 4. The silent uninstallation ends the program and its watchdog the same way,
    // removes the autostart value, the logon task, the program, its watchdog, a crash
    // report, its shortcut and its entry, has the shell show its wallpaper again, and
    // leaves the library (and the videos) as they were.
    replaceFileAtomically(file(L"zephyrdesk-crash-20260101-000000.dmp"), "MDMP");
    logMark = readWholeFile(shellLog).size();
    ASSERT_EQ(runUninstallCommand(uninstallEntry().value_or(UninstallEntry{}).uninstallString), 0u);
    EXPECT_EQ(second->waitForExit(0), 0u) << "the program still runs, or did not end through its exit command";
    EXPECT_EQ(secondWatchdog->waitForExit(0), 0u) << "the watchdog still runs";
    EXPECT_EQ(findMainWindow(), nullptr);
    EXPECT_EQ(::FindWindowW(kWatchdogWindowClassName, nullptr), nullptr);
    EXPECT_EQ(autostartValue(), std::nullopt);
    EXPECT_FALSE(logonTaskRegistered());
    EXPECT_FALSE(fileExists(shortcut));
    EXPECT_EQ(uninstallEntry().has_value(), false);
    EXPECT_EQ(withoutCoverCopies(folderFiles(folder)), library) << "left: " << describeFiles(folderFiles(folder));
    for (const char* video : kVideos) {
        const std::string path = testDataPath(video);
        EXPECT_TRUE(fileExists(std::wstring(path.begin(), path.end()))) << path;
    }
    // Once as the program ended, once more by the uninstaller itself.
    const std::string uninstallLog = shellLogSince(logMark);
    EXPECT_EQ(countOf(uninstallLog, "hide WorkerW"), 2u) << uninstallLog;
    EXPECT_EQ(countOf(uninstallLog, "show WorkerW"), 2u) << uninstallLog;
    report("uninstalled: the program ended with code " + std::to_string(second->waitForExit(0).value_or(259)) +
           ", its watchdog with code " + std::to_string(secondWatchdog->waitForExit(0).value_or(259)) +
           "; Run value " + (autostartValue() ? "still there" : "gone") + ", logon task " +
           (logonTaskRegistered() ? "still there" : "gone") + ", shortcut " + (fileExists(shortcut) ? "still there" : "gone") +
           ", entry " + (uninstallEntry() ? "still there" : "gone") + "; the folder holds " +
           describeFiles(folderFiles(folder)));
}

// Asked, the uninstaller removes the library as well (record file, covers, volume), and
// still nothing else: a file of the user's own in the folder stays. The question says
// what goes and defaults to No.
TEST_F(InstallationTest, UninstallerRemovesTheLibraryWhenTheUserSaysSo) {
    ASSERT_EQ(runSilently(setup), 0u);
    writeLibrary();
    const std::wstring usersFile = file(L"我的笔记.txt");
    ASSERT_TRUE(replaceFileAtomically(usersFile, "mine"));

    std::optional<ProcessTree> run = ProcessTree::start(uninstallEntry().value_or(UninstallEntry{}).uninstallString);
    ASSERT_TRUE(run);
    const std::wstring caption = L"ZephyrDesk " + version + L" " + systemLanguage().uninstallCaption;
    const HWND window = waitForInstallerDialog(caption, IDOK);
    ASSERT_TRUE(window) << "no uninstaller window";
    pressDialogButton(window, IDOK);  // "Uninstall" on the confirmation page
    const HWND question = waitForInstallerDialog(caption, IDYES);
    ASSERT_TRUE(question) << "no question about the library";
    std::wstring text;
    for (const std::wstring& line : dialogChildTexts(question, L"Static")) text += line;
    EXPECT_NE(text.find(systemLanguage().libraryWord), std::wstring::npos) << utf8(text);
    EXPECT_TRUE(isDefaultButton(::GetDlgItem(question, IDNO))) << "the default answer is not No";
    EXPECT_FALSE(isDefaultButton(::GetDlgItem(question, IDYES)));
    report("the uninstaller asks \"" + utf8(text) + "\" (default answer: " +
           (isDefaultButton(::GetDlgItem(question, IDNO)) ? "No" : "not No") + ")");
    pressDialogButton(question, IDYES);

    // When it is done its button closes it.
    ASSERT_TRUE(waitUntil(
        [&] {
            const HWND button = ::GetDlgItem(window, IDOK);
            return !uninstallEntry() && ::IsWindowEnabled(button);
        },
        kInstallTimeoutMs));
    pressDialogButton(window, IDOK);
    EXPECT_EQ(run->waitForEnd(kInstallTimeoutMs), 0u);
    EXPECT_EQ(folderFiles(folder), (std::map<std::wstring, std::string>{{L"我的笔记.txt", "mine"}}))
        << describeFiles(folderFiles(folder));
    EXPECT_FALSE(fileExists(file(L"Shipintupinmulu")));
    report("uninstalled with the library: the folder holds " + describeFiles(folderFiles(folder)));
}

}  // namespace
