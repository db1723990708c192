// The watchdog beside the real program on the stand-in desktop: the program killed while
// it plays, killed again and again, stopping to answer and crashing; and the exits that
// the watchdog must never undo. Each case prints what it saw.

#include "app/fault_triggers.h"
#include "app/hotkey_actions.h"
#include "app/main_window.h"
#include "core/crash_dump_files.h"
#include "core/program_names.h"
#include "core/watchdog_rules.h"
#include "e2e/desktop_windows.h"
#include "e2e/program_folder.h"
#include "support/engine_waits.h"
#include "support/screen_colour.h"
#include "support/test_data.h"
#include "support/wine_app_version.h"
#include "util/crash_report.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <dbghelp.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kTimeoutMs = 30000;
constexpr const DevShellLayout& kWindows10 = kDevShellLayouts[1];
constexpr const DevShellLayout& kWindows11 = kDevShellLayouts[2];
constexpr Rgb kMagenta{192, 0, 192};
// The stand-in shell's own wallpaper at the screen's middle: Progman's gradient and its
// worker's (tools/devshell) are both this within isNear's tolerance.
constexpr Rgb kStandInWallpaper{34, 36, 78};

void report(const std::string& line) {
    std::printf("[watchdog] %s\n", line.c_str());
    std::fflush(stdout);
}

size_t countOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

std::string hex(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08lX", static_cast<unsigned long>(value));
    return text;
}

std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

class WatchdogTest : public testing::Test {
protected:
    // The program with its watchdog beside it, playing a 12 s clip on the layout's
    // stand-in desktop.
    void start(const DevShellLayout& layout = kWindows10) {
        folder.writeLibrary({testDataPath("solid_magenta_160x90_12s.mp4")});
        folder.addWatchdog();
        folder.keepTrace();
        version.emplace(L"zephyrdesk.exe", layout.reportedWindows);
        ASSERT_TRUE(version->set());
        shell = startDevShell(layout.name, folder.file(L"devshell.log"));
        ASSERT_TRUE(shell);
        ASSERT_TRUE(waitUntil([] { return showsUsersWallpaper(); }, kTimeoutMs)) << "devshell shows no wallpaper";

        std::optional<ChildProcess> started = folder.startProgram();
        ASSERT_TRUE(started);
        program = FoundProcess::byWindowClass(kMainWindowClassName, kTimeoutMs);
        ASSERT_TRUE(program);
        firstProgram = std::move(started);
        ASSERT_TRUE(playsOnScreen()) << "the video does not play";
        watchdog = FoundProcess::byWindowClass(kWatchdogWindowClassName, kTimeoutMs);
        ASSERT_TRUE(watchdog) << "no watchdog";
        EXPECT_EQ(watchdog->imagePath(), folder.watchdog());
    }

    void TearDown() override {
        folder.printTraceIfFailed();
        if (testing::Test::HasFailure()) std::printf("devshell:\n%s\n", shellLog().c_str());
    }

    std::string shellLog() const { return readWholeFile(folder.file(L"devshell.log")); }

    static bool playsOnScreen() {
        return waitUntil([] { return isNear(screenCentrePixel(), kMagenta); }, kEngineOpenWaitMs);
    }
    static bool showsUsersWallpaper() { return isNear(screenCentrePixel(), kStandInWallpaper); }

    // After the program's end: the shell was asked to paint the user's wallpaper, and its
    // worker was hidden and shown again (lines in devshell's log past `logMark`), and the
    // screen shows it. Returns the milliseconds it took from `since`, or empty.
    std::optional<ULONGLONG> waitForUsersWallpaper(size_t logMark, ULONGLONG since) const {
        const bool shown = waitUntil(
            [&] {
                const std::string log = shellLog();
                const size_t hidden = log.find("hide WorkerW", logMark);
                return log.find("wallpaper set", logMark) != std::string::npos && hidden != std::string::npos &&
                       log.find("show WorkerW", hidden) != std::string::npos && showsUsersWallpaper();
            },
            kTimeoutMs);
        if (!shown) return std::nullopt;
        return ::GetTickCount64() - since;
    }

    // The program that the watchdog started after the one that ended, playing again.
    std::optional<FoundProcess> waitForRestart(DWORD endedId) const {
        std::optional<FoundProcess> next = FoundProcess::byWindowClass(kMainWindowClassName, kTimeoutMs, endedId);
        if (!next || !playsOnScreen()) return std::nullopt;
        return next;
    }

    void expectOneWatchdog() const {
        int count = 0;
        for (HWND w = ::FindWindowExW(nullptr, nullptr, kWatchdogWindowClassName, nullptr); w;
             w = ::FindWindowExW(nullptr, w, kWatchdogWindowClassName, nullptr)) {
            ++count;
        }
        EXPECT_EQ(count, 1) << "watchdogs in the session";
        EXPECT_TRUE(watchdog->running());
    }

    // Ends the program through its menu's exit command; the watchdog ends with it.
    void exitProgram(const FoundProcess& running) const {
        ::PostMessageW(running.window(), WM_COMMAND, MAKEWPARAM(MainWindow::kExitCommand, 0), 0);
        EXPECT_EQ(running.waitForExit(kTimeoutMs), 0u);
        EXPECT_EQ(watchdog->waitForExit(kTimeoutMs), 0u) << "the watchdog did not end with the program";
    }

    ProgramFolder folder;
    std::optional<ScopedWineAppVersion> version;
    std::optional<ChildProcess> shell;
    std::optional<ChildProcess> firstProgram;  // the test's own child, ended with the test at the latest
    std::optional<FoundProcess> program;       // the program that runs now
    std::optional<FoundProcess> watchdog;
};

class WatchdogOnLayoutTest : public WatchdogTest, public testing::WithParamInterface<DevShellLayout> {};

TEST_P(WatchdogOnLayoutTest, AProgramKilledWhilePlayingLeavesTheUsersWallpaperAndPlaysAgain) {
    ASSERT_NO_FATAL_FAILURE(start(GetParam()));
    const size_t logMark = shellLog().size();
    const ULONGLONG killedAt = ::GetTickCount64();
    program->kill();

    // The wallpaper comes back at once, before the program starts again.
    const std::optional<ULONGLONG> wallpaperAfter = waitForUsersWallpaper(logMark, killedAt);
    ASSERT_TRUE(wallpaperAfter) << "the user's wallpaper did not come back";
    EXPECT_EQ(findMainWindow(), nullptr) << "started again before the wallpaper showed";

    const std::optional<FoundProcess> again = waitForRestart(program->id());
    ASSERT_TRUE(again) << "the program does not play again";
    const ULONGLONG playsAfter = ::GetTickCount64() - killedAt;
    EXPECT_GE(playsAfter, kRestartDelayMs) << "started again before its delay";
    EXPECT_EQ(again->imagePath(), folder.executable());
    expectOneWatchdog();  // the same one watches the program it started
    EXPECT_NE(folder.trace().find("watchdog: the program ended without its exit command (exit code " +
                                  hex(ChildProcess::kKilledExitCode) + ")"),
              std::string::npos);
    report(std::string(GetParam().title) + ": killed while playing; the user's wallpaper showed after " +
           std::to_string(*wallpaperAfter) + " ms, the program played again after " + std::to_string(playsAfter) +
           " ms (process " + std::to_string(again->id()) + ", watched by the same watchdog " +
           std::to_string(watchdog->id()) + ")");
    exitProgram(*again);
}

// The layouts whose shell keeps a wallpaper worker of its own to repaint (Windows 7's
// wallpaper is Progman's).
INSTANTIATE_TEST_SUITE_P(Layouts, WatchdogOnLayoutTest, testing::Values(kWindows10, kWindows11),
                         [](const testing::TestParamInfo<DevShellLayout>& info) {
                             return devShellLayoutTestName(info.param);
                         });

// Killed four times in a row: started again three times, then left ended, with the
// user's wallpaper on the desktop and the reason in the trace.
TEST_F(WatchdogTest, FourKillsInARowLeaveItEndedAfterTheThirdRestart) {
    ASSERT_NO_FATAL_FAILURE(start());
    const ULONGLONG firstKill = ::GetTickCount64();
    std::vector<DWORD> processes{program->id()};
    for (int restart = 1; restart <= 3; ++restart) {
        program->kill();
        std::optional<FoundProcess> next = waitForRestart(program->id());
        ASSERT_TRUE(next) << "no restart " << restart;
        program = std::move(next);
        processes.push_back(program->id());
    }
    const size_t logMark = shellLog().size();
    const ULONGLONG lastKill = ::GetTickCount64();
    program->kill();

    EXPECT_EQ(watchdog->waitForExit(kTimeoutMs), 0u) << "the watchdog did not give up";
    EXPECT_EQ(findMainWindow(), nullptr) << "started a fourth time";
    EXPECT_TRUE(waitForUsersWallpaper(logMark, lastKill)) << "the user's wallpaper did not come back";
    const std::string trace = folder.trace();
    EXPECT_NE(trace.find("after 3 starts within 10 minutes: it is not started again"), std::string::npos);
    EXPECT_EQ(countOf(trace, "the program starts again in 2 s"), 3u);
    std::string ids;
    for (DWORD id : processes) ids += " " + std::to_string(id);
    report("four kills within " + std::to_string((::GetTickCount64() - firstKill) / 1000) +
           " s: processes" + ids + "; after the fourth the watchdog ended, nothing started, the user's wallpaper shows");
}

// The program's window thread blocks: after 10 s without an answer the watchdog ends the
// program itself and starts it again.
TEST_F(WatchdogTest, AProgramThatStopsAnsweringIsEndedAndStartedAgain) {
    ASSERT_NO_FATAL_FAILURE(start());
    const size_t logMark = shellLog().size();
    const ULONGLONG askedAt = ::GetTickCount64();
    ASSERT_TRUE(::PostMessageW(program->window(), hangRequestMessage(), 0, 0));
    EXPECT_EQ(program->waitForExit(kUnansweredLimitMs + kTimeoutMs), kUnansweringExitCode);
    const ULONGLONG endedAfter = ::GetTickCount64() - askedAt;
    // A question asked just before the block counts from its own start.
    EXPECT_GE(endedAfter + 2000, kUnansweredLimitMs) << "ended before it had been silent for long";
    EXPECT_TRUE(waitForUsersWallpaper(logMark, askedAt)) << "the user's wallpaper did not come back";
    const std::optional<FoundProcess> again = waitForRestart(program->id());
    ASSERT_TRUE(again) << "the program does not play again";
    EXPECT_NE(folder.trace().find("watchdog: the program has not answered for 10 s: it is ended"), std::string::npos);
    report("stopped answering: ended by the watchdog after " + std::to_string(endedAfter) +
           " ms with exit code " + hex(kUnansweringExitCode) + ", playing again as process " +
           std::to_string(again->id()));
    exitProgram(*again);
}

// What a second start and the exit hotkey leave: one program, one watchdog, then none.
TEST_F(WatchdogTest, ASecondStartAddsNoWatchdogAndTheExitHotkeyEndsBoth) {
    ASSERT_NO_FATAL_FAILURE(start());
    std::optional<ChildProcess> second = ChildProcess::start(folder.executable());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->waitForExit(kTimeoutMs), 0u);
    EXPECT_TRUE(waitUntil([&] { return ::IsWindowVisible(program->window()) != FALSE; }, kTimeoutMs))
        << "the second start did not bring MainWindow to the front";
    expectOneWatchdog();

    const size_t logMark = shellLog().size();
    ::PostMessageW(program->window(), WM_HOTKEY, kExitHotkey, 0);
    EXPECT_EQ(program->waitForExit(kTimeoutMs), 0u);
    EXPECT_EQ(watchdog->waitForExit(kTimeoutMs), 0u) << "the watchdog did not end with the program";
    EXPECT_EQ(findMainWindow(), nullptr) << "started again after the user's exit";
    EXPECT_EQ(::FindWindowW(kWatchdogWindowClassName, nullptr), nullptr);
    // The program showed the user's wallpaper itself; the watchdog did not do it again.
    EXPECT_EQ(countOf(shellLog().substr(logMark), "wallpaper set"), 1u) << shellLog().substr(logMark);
    EXPECT_EQ(folder.trace().find("watchdog: the program ended"), std::string::npos) << folder.trace();
    report("a second start ended with 0 and left one watchdog; the exit hotkey ended the program with 0 and the "
           "watchdog with it, nothing started again");
}

// The watchdog starts only the program it was handed, and only the one beside it: started
// by hand, or handed another process, it ends at once and starts nothing.
TEST_F(WatchdogTest, AWatchdogNotHandedTheProgramBesideItEndsAndStartsNothing) {
    folder.addWatchdog();
    folder.keepTrace();
    std::optional<ChildProcess> other = ChildProcess::start(devShellExecutable(), {L"--layout=win10"});
    ASSERT_TRUE(other);
    HANDLE inherited = nullptr;
    ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), other->handle(), ::GetCurrentProcess(), &inherited,
                                  SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, TRUE, 0));
    const UniqueKernelHandle inheritedOwner(inherited);
    const std::wstring otherProcess = std::to_wstring(reinterpret_cast<UINT_PTR>(inherited));
    const struct {
        std::wstring arguments;
        const char* trace;
        const char* what;
    } cases[] = {
        {L"", "started without a program to watch", "started by hand"},
        {L"12x", "started without a program to watch", "an argument that is no handle"},
        {L"4000", "is not the program beside it", "a handle it does not hold"},
        {otherProcess, "is not the program beside it", "another program's process"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring commandLine = quoteArgument(folder.watchdog()) + (c.arguments.empty() ? L"" : L" " + c.arguments);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info{};
        ASSERT_TRUE(::CreateProcessW(folder.watchdog().c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                     nullptr, &startup, &info));
        ::CloseHandle(info.hThread);
        const UniqueKernelHandle watchdogProcess(info.hProcess);
        EXPECT_EQ(exitCodeWithin(watchdogProcess.get(), kTimeoutMs), 1u);
        EXPECT_NE(folder.trace().find(c.trace), std::string::npos) << folder.trace();
    }
    EXPECT_EQ(findMainWindow(), nullptr);
    report("started by hand, with a bad argument, a handle it does not hold or another program's process, the "
           "watchdog ended with 1 and started nothing");
}

// What a crash report holds, read back through dbghelp's reader.
struct DumpContents {
    bool opened = false;
    DWORD exceptionCode = 0;
    DWORD exceptionThread = 0;
    std::vector<DWORD> threads;
    std::vector<std::wstring> modules;
};

DumpContents readDump(const std::wstring& path) {
    DumpContents dump;
    const UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return dump;
    const UniqueKernelHandle mapping(::CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!mapping) return dump;
    void* const base = ::MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0);
    if (!base) return dump;
    auto stream = [&](ULONG type) -> void* {
        MINIDUMP_DIRECTORY* directory = nullptr;
        void* data = nullptr;
        ULONG size = 0;
        return ::MiniDumpReadDumpStream(base, type, &directory, &data, &size) ? data : nullptr;
    };
    const auto* header = static_cast<const MINIDUMP_HEADER*>(base);
    const auto* threads = static_cast<const MINIDUMP_THREAD_LIST*>(stream(ThreadListStream));
    const auto* modules = static_cast<const MINIDUMP_MODULE_LIST*>(stream(ModuleListStream));
    const auto* exception = static_cast<const MINIDUMP_EXCEPTION_STREAM*>(stream(ExceptionStream));
    dump.opened = header->Signature == 0x504D444Du /* "MDMP" */ && threads && modules && exception;
    if (dump.opened) {
        dump.exceptionCode = exception->ExceptionRecord.ExceptionCode;
        dump.exceptionThread = exception->ThreadId;
        for (ULONG i = 0; i < threads->NumberOfThreads; ++i) dump.threads.push_back(threads->Threads[i].ThreadId);
        for (ULONG i = 0; i < modules->NumberOfModules; ++i) {
            const auto* name = reinterpret_cast<const MINIDUMP_STRING*>(static_cast<const char*>(base) +
                                                                        modules->Modules[i].ModuleNameRva);
            const std::wstring path(name->Buffer, name->Length / sizeof(wchar_t));
            dump.modules.push_back(path.substr(path.find_last_of(L"\\/") + 1));
        }
    }
    ::UnmapViewOfFile(base);
    return dump;
}

std::vector<std::wstring> crashReportsIn(const ProgramFolder& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const UniqueFindHandle search(::FindFirstFileW(folder.file(kCrashDumpPattern).c_str(), &found));
    if (!search) return names;
    do {
        if (isCrashDumpName(found.cFileName)) names.emplace_back(found.cFileName);
    } while (::FindNextFileW(search.get(), &found));
    return names;
}

struct Crash {
    CrashKind kind;
    DWORD exceptionCode;
    const char* name;
};

class WatchdogCrashTest : public WatchdogTest, public testing::WithParamInterface<Crash> {};

// A crash of the program: a report beside it that a dump reader opens (the crashed
// thread's exception, the threads, the modules), the five newest kept, a trace line
// naming it, and the program playing again.
TEST_P(WatchdogCrashTest, LeavesAReportBesideTheProgramAndItPlaysAgain) {
    const Crash& crash = GetParam();
    // Reports of earlier crashes, and a file of the user's own with a name like theirs.
    const std::vector<std::wstring> earlier{L"zephyrdesk-crash-20250101-000000.dmp",
                                            L"zephyrdesk-crash-20250102-000000.dmp",
                                            L"zephyrdesk-crash-20250103-000000.dmp",
                                            L"zephyrdesk-crash-20250104-000000.dmp",
                                            L"zephyrdesk-crash-20250105-000000.dmp"};
    for (const std::wstring& name : earlier) folder.writeFile(name, "MDMP");
    folder.writeFile(L"zephyrdesk-crash-notes.dmp", "mine");
    ASSERT_NO_FATAL_FAILURE(start());
    const DWORD uiThread = ::GetWindowThreadProcessId(program->window(), nullptr);

    ASSERT_TRUE(::PostMessageW(program->window(), crashRequestMessage(), static_cast<WPARAM>(crash.kind), 0));
    EXPECT_EQ(program->waitForExit(kTimeoutMs), crash.exceptionCode);

    std::vector<std::wstring> reports = crashReportsIn(folder);
    ASSERT_EQ(reports.size(), kCrashDumpsKept);
    std::sort(reports.begin(), reports.end());
    EXPECT_EQ(std::vector<std::wstring>(reports.begin(), reports.end() - 1),
              std::vector<std::wstring>(earlier.begin() + 1, earlier.end()))
        << "the oldest report was not the one to go";
    const std::wstring newest = reports.back();
    EXPECT_GT(newest, earlier.back());
    EXPECT_EQ(readWholeFile(folder.file(L"zephyrdesk-crash-notes.dmp")), "mine");

    const std::string bytes = readWholeFile(folder.file(newest));
    const DumpContents dump = readDump(folder.file(newest));
    ASSERT_TRUE(dump.opened) << "the report does not open as a minidump";
    EXPECT_EQ(dump.exceptionCode, crash.exceptionCode);
    EXPECT_EQ(dump.exceptionThread, uiThread) << "not the thread that crashed";
    EXPECT_NE(std::find(dump.threads.begin(), dump.threads.end(), uiThread), dump.threads.end());
    EXPECT_NE(std::find(dump.modules.begin(), dump.modules.end(), L"zephyrdesk.exe"), dump.modules.end());
    const std::string trace = folder.trace();
    EXPECT_NE(trace.find("crashed with exception " + hex(crash.exceptionCode)), std::string::npos) << trace;
    EXPECT_NE(trace.find(narrow(newest)), std::string::npos) << "the trace does not name the report";

    const std::optional<FoundProcess> again = waitForRestart(program->id());
    ASSERT_TRUE(again) << "the program does not play again";
    report(std::string(crash.name) + ": crashed with " + hex(dump.exceptionCode) + ", report " + narrow(newest) + " of " +
           std::to_string(bytes.size()) + " bytes, " + std::to_string(dump.threads.size()) + " threads, " +
           std::to_string(dump.modules.size()) + " modules, the crashed thread's exception; " +
           std::to_string(reports.size()) + " reports kept; playing again as process " + std::to_string(again->id()));
    exitProgram(*again);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WatchdogCrashTest,
                         testing::Values(Crash{CrashKind::accessViolation, EXCEPTION_ACCESS_VIOLATION, "AccessViolation"},
                                         Crash{CrashKind::uncaughtCppException, kUncaughtCppExceptionCode,
                                               "UncaughtCppException"}),
                         [](const testing::TestParamInfo<Crash>& info) { return info.param.name; });

}  // namespace
