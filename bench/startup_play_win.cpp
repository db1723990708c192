// Time from the program's process start to its first video playing (the control panel's
// play button reads "暂停"), with a library of 1 video and of 200 videos, each with a
// full-screen cover (1920 × 1080 BMP). The library of 1 is the floor: the start must
// not grow with the library. Runs the built zephyrdesk.exe from a folder of its own,
// several times each, alternating, and prints the medians; under Wine it starts the
// stand-in shell too.
//
//   startup_play_win

#include "cover_files_win.h"
#include "desktop_host_win.h"
#include "core/record_file.h"
#include "support/test_data.h"
#include "util/ansi_text.h"

#include <algorithm>
#include <chrono>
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

// One start: milliseconds until the first video plays, or empty on a timeout.
std::optional<double> timeToPlaying(const std::wstring& program) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    std::wstring commandLine = L"\"" + program + L"\"";
    const auto start = Clock::now();
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &info)) {
        return std::nullopt;
    }
    std::optional<double> ms;
    while (std::chrono::duration<double, std::milli>(Clock::now() - start).count() < kPlayTimeoutMs) {
        if (playButtonSaysPause()) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        if (::WaitForSingleObject(info.hProcess, 2) == WAIT_OBJECT_0) break;
    }
    ::TerminateProcess(info.hProcess, 0);
    ::WaitForSingleObject(info.hProcess, 10000);
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
    // The next start must not find this one's panel.
    for (int i = 0; i < 200 && ::FindWindowW(L"ZephyrDeskControlPanel", nullptr); ++i) ::Sleep(10);
    return ms;
}

std::wstring prepareProgramFolder(int videos) {
    const std::wstring folder = makeBenchFolder(L"zephyr-start-");
    ::CopyFileW((buildFolder() + L"\\zephyrdesk.exe").c_str(), (folder + L"\\zephyrdesk.exe").c_str(), FALSE);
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

}  // namespace

int main() {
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
    return failures;
}
