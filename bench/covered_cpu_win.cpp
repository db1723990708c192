// The program's CPU time per minute while its wallpaper plays and while a maximised
// window of another program covers the whole screen: in the first seconds (paused, the
// video held) and once the program has let the hidden video go. Goal: let go costs at
// most 2 % of playing. Starts the built zephyrdesk.exe from a folder of its own with a
// library of the given clip; under Wine once on each of devshell's layouts (Windows 7,
// 10 and 11 24H2, the program told the matching Windows version), in the same run.
//
//   covered_cpu_win [--seconds=30] [--clip=D:\videos\wallpaper.mp4] [--layout=win7|win10|win11]

#include "cover_files_win.h"
#include "desktop_host_win.h"
#include "app/main_window.h"
#include "core/record_file.h"
#include "e2e/process_helpers.h"
#include "process_figures_win.h"
#include "util/running_under_wine.h"
#include "support/test_data.h"
#include "util/ansi_text.h"
#include "util/unique_handle.h"

#include <optional>

namespace {

constexpr DWORD kStartTimeoutMs = 60000;
// Let start-up settle before anything is measured; once covered, the program pauses at
// once and lets the video go after 15 s, so the covered figure starts after that.
constexpr DWORD kSettleMs = 3000;
constexpr DWORD kCoveredSettleMs = 20000;
constexpr int kHeldSeconds = 10;

std::wstring option(const std::wstring& name, const std::wstring& fallback) {
    for (const std::wstring& word : commandLineWords()) {
        if (word.rfind(L"--" + name + L"=", 0) == 0) return word.substr(name.size() + 3);
    }
    return fallback;
}

// The host's /proc files say they are empty; they are read until they end.
std::string readProcFile(const std::wstring& path) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    std::string bytes;
    char chunk[4096];
    DWORD read = 0;
    while (file && ::ReadFile(file.get(), chunk, sizeof(chunk), &read, nullptr) && read > 0) bytes.append(chunk, read);
    return bytes;
}

// Under Wine another process's times do not move; there the host's own account of the
// program's process is read instead: the /proc entry whose command line names the
// program's folder.
std::wstring hostProcEntryFor(const std::wstring& folderName) {
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW(L"Z:\\proc\\*", &found);
    if (search == INVALID_HANDLE_VALUE) return {};
    std::wstring entry;
    const std::string wanted = narrowToAnsi(folderName);
    do {
        if (found.cFileName[0] < L'0' || found.cFileName[0] > L'9') continue;
        const std::wstring candidate = std::wstring(L"Z:\\proc\\") + found.cFileName;
        const std::string commandLine = readProcFile(candidate + L"\\cmdline");
        if (commandLine.find(wanted) != std::string::npos && commandLine.find("zephyrdesk.exe") != std::string::npos) {
            entry = candidate;
            break;
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return entry;
}

// User plus system time from /proc/<pid>/stat, fields 14 and 15, in clock ticks of 10 ms.
double hostCpuMs(const std::wstring& procEntry) {
    const std::string stat = readProcFile(procEntry + L"\\stat");
    const std::size_t afterName = stat.rfind(')');
    if (afterName == std::string::npos) return -1.0;
    unsigned long long utime = 0, stime = 0;
    // After the name: state (field 3) … utime (14), stime (15).
    if (std::sscanf(stat.c_str() + afterName + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime,
                    &stime) != 2) {
        return -1.0;
    }
    return static_cast<double>(utime + stime) * 10.0;
}

// CPU time of the program's process, user and kernel, in milliseconds; negative when it
// cannot be read (under Wine, no host process of the program was found).
class ProgramCpu {
public:
    ProgramCpu(HANDLE process, const std::wstring& folderName) : process_(process), underWine_(runningUnderWine()) {
        if (underWine_) procEntry_ = hostProcEntryFor(folderName);
    }

    double ms() const {
        if (!underWine_) return processCpuMs(process_);
        return procEntry_.empty() ? -1.0 : hostCpuMs(procEntry_);
    }

private:
    HANDLE process_;
    bool underWine_;
    std::wstring procEntry_;
};

// CPU milliseconds the process spends per minute, measured over `seconds`; empty when
// the process's time could not be read (it has ended).
std::optional<double> cpuMsPerMinute(ProgramCpu& cpu, int seconds) {
    const double before = cpu.ms();
    const ULONGLONG start = ::GetTickCount64();
    ::Sleep(static_cast<DWORD>(seconds) * 1000);
    const double elapsedMinutes = static_cast<double>(::GetTickCount64() - start) / 60000.0;
    const double after = cpu.ms();
    if (before < 0 || after < 0) return std::nullopt;
    return (after - before) / elapsedMinutes;
}

std::wstring prepareProgramFolder(const std::string& clip) {
    const std::wstring folder = makeBenchFolder(L"zephyr-covered-");
    ::CopyFileW((buildFolder() + L"\\zephyrdesk.exe").c_str(), (folder + L"\\zephyrdesk.exe").c_str(), FALSE);
    const std::vector<std::wstring> covers = writeCovers(folder, 1);
    // The program's trace, shown when it does not last the measurement.
    replaceFileAtomically(folder + L"\\zephyrdesk.log", "");
    replaceFileAtomically(folder + L"\\chengxupeizhishipinwenjian.peizhi",
                          formatRecord(clip, narrowToAnsi(covers[0]), ""));
    return folder;
}

struct Figures {
    double playing = 0, held = 0, letGo = 0;
};

// One run of the program on the desktop there is: playing, then covered by a maximised
// window, first with the video held, then let go. Empty when something did not start.
std::optional<Figures> measure(const std::string& clip, int seconds) {
    const std::wstring folder = prepareProgramFolder(clip);
    std::optional<Figures> figures;
    {
        std::optional<ChildProcess> program = ChildProcess::start(folder + L"\\zephyrdesk.exe");
        if (!program || !waitForWindow(L"ZephyrDeskControlPanel", nullptr, kStartTimeoutMs)) {
            std::printf("the program did not start\n");
        } else {
            ::Sleep(kSettleMs);
            ProgramCpu cpu(program->handle(), folder.substr(folder.find_last_of(L'\\') + 1));
            const std::optional<double> playing = cpuMsPerMinute(cpu, seconds);
            // The title names the video once it is opened, and says so when none plays:
            // a playing figure without a video would make any pause look poor.
            const std::wstring title = windowText(::FindWindowW(MainWindow::kClassName, nullptr));
            const bool played = title != MainWindow::kNothingPlayableTitle && title != L"ZephyrDesk";
            std::optional<double> held, letGo;
            std::optional<ChildProcess> cover =
                ChildProcess::start(buildFolder() + L"\\tests\\cover_window.exe", {L"maximized"});
            if (!cover || !waitForWindow(L"ZephyrDeskTestCover", nullptr, kStartTimeoutMs)) {
                std::printf("the covering window did not open\n");
            } else {
                // The first seconds: paused, the video still held.
                ::Sleep(kSettleMs);
                held = cpuMsPerMinute(cpu, kHeldSeconds);
                ::Sleep(kCoveredSettleMs - kSettleMs - kHeldSeconds * 1000);
                letGo = cpuMsPerMinute(cpu, seconds);
            }
            // A program that ended on the way has no figures: its time stands still, which
            // would read as a perfect pause.
            const std::string trace = readWholeFile(folder + L"\\zephyrdesk.log");
            if (!program->running()) {
                std::printf("the program ended during the measurement (exit code %lu)\n",
                            program->waitForExit(0).value_or(0));
            } else if (!played) {
                std::printf("no video played while playing was measured\n");
            } else if (playing && held && letGo) {
                figures = Figures{*playing, *held, *letGo};
            }
            if (!figures && !trace.empty()) std::printf("the program's trace:\n%s\n", trace.c_str());
        }
    }
    removeBenchFolder(folder);
    return figures;
}

void printFigures(const char* layout, const Figures& f) {
    const auto print = [&](const char* what, double ms) {
        std::printf("%-16s cpu per minute %-26s %8.0f ms (%6.2f %% of one processor, %6.2f %% of playing)\n", layout,
                    what, ms, ms / 600.0, f.playing > 0 ? 100.0 * ms / f.playing : 0.0);
    };
    print("while playing:", f.playing);
    print("covered, paused and held:", f.held);
    print("covered, video let go:", f.letGo);
}

}  // namespace

int main() {
    const int seconds = std::max(5, _wtoi(option(L"seconds", L"30").c_str()));
    const std::string clip = narrowToAnsi(option(L"clip", widenAnsi(testDataPath("solid_blue_160x90_12s.mp4"))));

    // On Windows the system's own shell and layout; under Wine each of devshell's.
    const std::wstring onlyLayout = option(L"layout", L"");
    BenchDesktop desktop;
    int failures = 0;
    for (const DevShellLayout& layout : kDevShellLayouts) {
        if (!onlyLayout.empty() && onlyLayout != layout.name) continue;
        const char* name = desktop.systemShell() ? "this Windows" : layout.title;
        std::optional<Figures> figures;
        if (desktop.start(layout)) figures = measure(clip, seconds);
        desktop.stop();
        if (figures && figures->playing > 0) {
            printFigures(name, *figures);
        } else {
            std::printf("%-16s no figures\n", name);
            ++failures;
        }
        std::fflush(stdout);
        if (desktop.systemShell()) break;
    }
    std::printf("goal: covered and let go <= 2 %% of playing; held well below playing\n");
    std::fflush(stdout);
    return failures;
}
