// Time from the program's process start to its first video playing (the control panel's
// play button reads "暂停"), with a library of 1 video and of 200 videos, each with a
// full-screen cover (1920 × 1080 BMP). The library of 1 is the floor: the start must
// not grow with the library. Runs the built zephyrdesk.exe from a folder of its own,
// several times each, alternating, and prints the medians; under Wine it starts the
// stand-in shell too.
//
// Then large libraries (records only, their covers missing, as after a cover folder was
// lost): for 10,000, 100,000 and 600,000 records the time until the program is up (the
// panel shown and the hotkeys taken; goal: within 2 s with 100,000), until the first
// video plays, and until the list has every tile, with the time per 1,000 records (flat
// when the start grows linearly).
//
//   startup_play_win [--large=10000,100000,600000] [--exe=D:\other\zephyrdesk.exe]

#include "app/main_window.h"
#include "cover_files_win.h"
#include "desktop_host_win.h"
#include "core/record_file.h"
#include "support/test_data.h"
#include "util/ansi_text.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 5;
constexpr DWORD kPlayTimeoutMs = 60000;
constexpr int kPlayButtonId = 202;  // ControlPanel::kPlayId

bool playButtonSaysPause() {
    const HWND panel = ::FindWindowW(L"ZephyrDeskControlPanel", nullptr);
    wchar_t text[16]{};
    ::GetWindowTextW(::GetDlgItem(panel, kPlayButtonId), text, 16);
    return panel && std::wstring(text) == L"暂停";
}

// One start of `program`: `observe` is asked every few milliseconds with the time since
// the start until it says it has seen enough, the program ends or `timeoutMs` pass; then
// the program is ended.
void watchStart(const std::wstring& program, DWORD timeoutMs, const std::function<bool(double elapsedMs)>& observe) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    std::wstring commandLine = L"\"" + program + L"\"";
    const auto start = Clock::now();
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &info)) {
        return;
    }
    for (;;) {
        const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (elapsed >= timeoutMs || observe(elapsed) || ::WaitForSingleObject(info.hProcess, 2) == WAIT_OBJECT_0) break;
    }
    ::TerminateProcess(info.hProcess, 0);
    ::WaitForSingleObject(info.hProcess, 30000);
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
    // The next start must not find this one's panel.
    for (int i = 0; i < 500 && ::FindWindowW(L"ZephyrDeskControlPanel", nullptr); ++i) ::Sleep(10);
}

// One start: milliseconds until the first video plays, or empty on a timeout.
std::optional<double> timeToPlaying(const std::wstring& program) {
    std::optional<double> ms;
    watchStart(program, kPlayTimeoutMs, [&](double elapsed) {
        if (playButtonSaysPause()) ms = elapsed;
        return ms.has_value();
    });
    return ms;
}

std::wstring programToRun;  // the built zephyrdesk.exe unless --exe names another

std::wstring prepareProgramFolder(int videos) {
    const std::wstring folder = makeBenchFolder(L"zephyr-start-");
    ::CopyFileW(programToRun.c_str(), (folder + L"\\zephyrdesk.exe").c_str(), FALSE);
    const std::vector<std::wstring> covers = writeCovers(folder, videos);
    const std::string video = testDataPath("solid_teal_160x90_1s.mp4");
    std::string records;
    for (int i = 0; i < videos; ++i) {
        if (i > 0) records += "\r\n";
        records += formatRecord(narrowToAnsi(widenUtf8(video)), narrowToAnsi(covers[static_cast<size_t>(i)]), "");
    }
    replaceFileAtomically(folder + L"\\chengxupeizhishipinwenjian.peizhi", records);
    return folder;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

struct LargeStart {
    std::optional<double> upMs, playingMs, tilesMs;
};

bool exitHotkeyTaken() {
    if (!::RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT, VK_END)) return true;
    ::UnregisterHotKey(nullptr, 1);
    return false;
}

int tileCount() {
    const HWND mainWindow = ::FindWindowW(L"ZephyrDeskMainWindow", nullptr);
    return mainWindow ? static_cast<int>(::SendMessageW(::GetDlgItem(mainWindow, MainWindow::kListId), LVM_GETITEMCOUNT, 0, 0))
                      : 0;
}

LargeStart startLarge(const std::wstring& program, int records, DWORD timeoutMs) {
    LargeStart times;
    watchStart(program, timeoutMs, [&](double elapsed) {
        const HWND panel = ::FindWindowW(L"ZephyrDeskControlPanel", nullptr);
        if (!times.upMs && panel && ::IsWindowVisible(panel) && exitHotkeyTaken()) times.upMs = elapsed;
        if (!times.playingMs && playButtonSaysPause()) times.playingMs = elapsed;
        if (!times.tilesMs && tileCount() == records) times.tilesMs = elapsed;
        return times.upMs && times.playingMs && times.tilesMs;
    });
    return times;
}

void printLarge(std::vector<int> sizes) {
    const std::string video = narrowToAnsi(widenUtf8(testDataPath("solid_teal_160x90_1s.mp4")));
    std::printf("\n%9s %10s | %9s %9s %9s | %14s\n", "records", "bytes", "up ms", "play ms", "tiles ms",
                "tiles ms/1000");
    for (const int records : sizes) {
        const std::wstring folder = makeBenchFolder(L"zephyr-large-");
        ::CopyFileW(programToRun.c_str(), (folder + L"\\zephyrdesk.exe").c_str(), FALSE);
        // The first record's video plays; the others are records of a usual length (a
        // file of 50 MB for 600,000 records), their files missing.
        std::string text = formatRecord(video, narrowToAnsi(folder) + "\\Shipintupinmulu\\0.jpg", "");
        for (int i = 1; i < records; ++i) {
            const std::string n = std::to_string(i);
            text += "\r\n" + formatRecord("D:\\Videos\\scene " + n + ".mp4", "C:\\ZephyrDesk\\Shipintupinmulu\\" + n + ".jpg", "");
        }
        replaceFileAtomically(folder + L"\\chengxupeizhishipinwenjian.peizhi", text);
        // Long enough for the slow starts of a list that made a tile per record at once.
        const LargeStart t = startLarge(folder + L"\\zephyrdesk.exe", records, 10u * 60u * 1000u);
        const auto shown = [](const std::optional<double>& ms) { return ms ? *ms : -1.0; };
        std::printf("%9d %10zu | %9.0f %9.0f %9.0f | %14.2f\n", records, text.size(), shown(t.upMs),
                    shown(t.playingMs), shown(t.tilesMs), t.tilesMs ? *t.tilesMs * 1000.0 / records : -1.0);
        std::fflush(stdout);
        removeBenchFolder(folder);
    }
    std::printf("(-1: not reached)\n");
}

std::vector<int> sizesFrom(const std::wstring& list) {
    std::vector<int> sizes;
    for (size_t at = 0; at < list.size();) {
        const size_t comma = list.find(L',', at);
        sizes.push_back(std::stoi(list.substr(at, comma - at)));
        at = comma == std::wstring::npos ? list.size() : comma + 1;
    }
    return sizes;
}

}  // namespace

int main() {
    std::vector<int> largeSizes{10000, 100000, 600000};
    programToRun = buildFolder() + L"\\zephyrdesk.exe";
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    for (int i = 1; argv && i < argc; ++i) {
        const std::wstring argument = argv[i];
        if (argument.rfind(L"--large=", 0) == 0) largeSizes = sizesFrom(argument.substr(8));
        if (argument.rfind(L"--exe=", 0) == 0) programToRun = argument.substr(6);
    }
    ::LocalFree(argv);

    BenchDesktop desktop;
    if (!desktop.start(kDevShellLayouts[0])) return 1;
    const int sizes[] = {1, 200};
    std::wstring folders[2];
    std::vector<double> times[2];
    for (int s = 0; s < 2; ++s) folders[s] = prepareProgramFolder(sizes[s]);
    timeToPlaying(folders[0] + L"\\zephyrdesk.exe");  // warms the file cache and Wine's loader
    int failures = 0;
    for (int run = 0; run < kRuns; ++run) {
        for (int s = 0; s < 2; ++s) {
            if (const auto ms = timeToPlaying(folders[s] + L"\\zephyrdesk.exe")) times[s].push_back(*ms);
            else ++failures;
        }
    }
    for (int s = 0; s < 2; ++s) {
        std::printf("library of %3d videos with covers: first video playing after %6.0f ms (median of %zu starts)\n",
                    sizes[s], median(times[s]), times[s].size());
        removeBenchFolder(folders[s]);
    }
    if (!times[0].empty()) {
        std::printf("ratio 200 / 1: %.2f (goal <= 1.2)\n", median(times[1]) / median(times[0]));
    }
    if (failures) std::printf("%d starts did not reach playing\n", failures);
    std::fflush(stdout);
    printLarge(largeSizes);
    return failures;
}
