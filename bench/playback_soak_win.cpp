// Plays for days: many short videos one after another through the program's engine and,
// as the floor, through bare MFPlay in its two usual patterns (a new player per file; one
// player with a new media item per file). Each pattern runs in a process of its own and
// reports how its private bytes, working set, handle count and thread count grow per
// video once the first few videos are behind it.
//
//   playback_soak_win [--count=N] [--warmup=K] [--clip=<video file>] [--size=WxH]
//       runs the three patterns one after another and prints the table
//   playback_soak_win --run=<engine|new-player|new-item> ... --result=<file>
//       one pattern (the soak test runs the floor this way too)

#include "engine/aplayer.h"
#include "support/bare_mfplay.h"
#include "support/message_wait.h"
#include "support/process_counts.h"
#include "support/soak_run.h"
#include "support/test_data.h"
#include "util/ansi_text.h"
#include "util/com_apartment.h"
#include "util/file_io.h"
#include "util/unique_handle.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kEngineVideoTimeoutMs = 30000;
// An engine that fails this many videos in a row will not play the rest either.
constexpr int kFailuresInARowToGiveUp = 3;
// Time for work that finishes after a teardown (closing threads) before the last count.
constexpr DWORD kSettleAfterTeardownMs = 2000;

struct Options : SoakOptions {
    std::wstring result;  // where one pattern's run goes; empty: run everything
};

Options parseOptions() {
    Options options;
    // Without sound: under Wine every player with a sound track grows until it is shut down.
    options.clip = widenAnsi(testDataPath("solid_teal_160x90_1s_silent.mp4"));
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    for (int i = 1; argv && i < argc; ++i) {
        const std::wstring word = argv[i];
        const auto value = [&](const wchar_t* name) -> std::optional<std::wstring> {
            const std::wstring prefix = std::wstring(L"--") + name + L"=";
            if (word.rfind(prefix, 0) != 0) return std::nullopt;
            return word.substr(prefix.size());
        };
        if (auto v = value(L"run")) options.pattern = *v;
        else if (auto v = value(L"count")) options.count = std::max(2, _wtoi(v->c_str()));
        else if (auto v = value(L"warmup")) options.warmup = std::max(1, _wtoi(v->c_str()));
        else if (auto v = value(L"clip")) options.clip = *v;
        else if (auto v = value(L"result")) options.result = *v;
        else if (auto v = value(L"size")) std::swscanf(v->c_str(), L"%dx%d", &options.width, &options.height);
    }
    if (argv) ::LocalFree(argv);
    options.warmup = std::min(options.warmup, options.count - 1);
    return options;
}

// --- One pattern, in its own process ------------------------------------------------

int g_engineEnds = 0;
int g_engineFailures = 0;

void CALLBACK countEngineEnds(int previousState, int newState) {
    if (newState != APLAYER_IDLE) return;
    if (previousState == APLAYER_ENDED) ++g_engineEnds;
    else ++g_engineFailures;
}

LRESULT CALLBACK plainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(window, message, wParam, lParam);
}

UniqueWindow createPlainWindow(int width, int height) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = plainWindowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"PlaybackSoakWindow";
    windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    ::RegisterClassW(&windowClass);
    return UniqueWindow(::CreateWindowExW(0, windowClass.lpszClassName, L"soak", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                          height, nullptr, nullptr, windowClass.hInstance, nullptr));
}

SoakRun runEngine(const Options& options) {
    SoakRun samples;
    int failedInARow = 0;
    const auto givenUp = [&] { return failedInARow >= kFailuresInARowToGiveUp; };
    // A child of a plain window, as the wallpaper's window is a child of the shell's.
    std::optional<UniqueWindow> host(createPlainWindow(options.width, options.height));
    const APlayerHandle player = APlayer_Create(host->get(), 0, 0, options.width, options.height, 0,
                                                reinterpret_cast<INT_PTR>(&countEngineEnds), 0, 0, 0, 0, 0, 0);
    samples.start = processCounts(::GetCurrentProcess());
    const std::string clip = narrowToAnsi(options.clip);
    for (int played = 1; played <= options.count && !givenUp(); ++played) {
        const int ends = g_engineEnds;
        const int failures = g_engineFailures;
        APlayer_OpenA(player, clip.c_str());
        pumpUntil([&] { return g_engineEnds > ends || g_engineFailures > failures; }, kEngineVideoTimeoutMs);
        if (g_engineEnds > ends) {
            ++samples.finished;
            failedInARow = 0;
        } else {
            ++samples.unfinished;
            ++failedInARow;
        }
        if (played == options.warmup) samples.afterWarmup = processCounts(::GetCurrentProcess());
    }
    samples.end = processCounts(::GetCurrentProcess());
    APlayer_Destroy(player);
    host.reset();
    APlayer_WaitForShutdowns(kSettleAfterTeardownMs);
    pumpFor(kSettleAfterTeardownMs);
    samples.afterTeardown = processCounts(::GetCurrentProcess());
    return samples;
}

SoakRun runBare(BareMfplayPattern pattern, const Options& options) {
    SoakRun samples;
    std::optional<UniqueWindow> window(createPlainWindow(options.width, options.height));
    samples.start = processCounts(::GetCurrentProcess());
    const BareMfplayRun run =
        playOneAfterAnother(pattern, options.clip, options.count, window->get(), [&](int attempt) {
            if (attempt == options.warmup) samples.afterWarmup = processCounts(::GetCurrentProcess());
        });
    samples.end = processCounts(::GetCurrentProcess());
    window.reset();
    pumpFor(kSettleAfterTeardownMs);
    samples.afterTeardown = processCounts(::GetCurrentProcess());
    samples.finished = run.played;
    samples.unfinished = run.failed;
    return samples;
}

int runOnePattern(const Options& options) {
    const ComApartment apartment;
    const ULONGLONG started = ::GetTickCount64();
    SoakRun samples;
    if (options.pattern == L"engine") samples = runEngine(options);
    else if (options.pattern == L"new-player") samples = runBare(BareMfplayPattern::NewPlayerPerFile, options);
    else if (options.pattern == L"new-item") samples = runBare(BareMfplayPattern::NewItemPerFile, options);
    else return 2;
    samples.secondsPerVideo = static_cast<double>(::GetTickCount64() - started) / 1000.0 /
                              std::max(1, samples.attempts());
    return replaceFileAtomically(options.result, formatSoakRun(samples)) ? 0 : 1;
}

// --- All patterns ---------------------------------------------------------------------

void printRow(const char* label, const ProcessCounts& c) {
    std::printf("  %-26s %10.2f %10.2f %9.2f %9.2f\n", label, c.privateMb, c.workingSetMb, c.handles, c.threads);
}

int runAll(const Options& options) {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    std::printf("%d videos of %s, %dx%d window; growth per video measured after the first %d\n", options.count,
                narrowToAnsi(options.clip).c_str(), options.width, options.height, options.warmup);
    std::printf("  %-26s %10s %10s %9s %9s\n", "", "private MB", "working MB", "handles", "threads");
    const struct {
        const wchar_t* pattern;
        const char* name;
    } patterns[] = {{L"engine", "the program's engine"},
                    {L"new-player", patternName(BareMfplayPattern::NewPlayerPerFile)},
                    {L"new-item", patternName(BareMfplayPattern::NewItemPerFile)}};
    int status = 0;
    for (const auto& pattern : patterns) {
        SoakOptions soak = options;
        soak.pattern = pattern.pattern;
        const std::optional<SoakRun> run = runSoakInChild(self, soak);
        if (!run) {
            std::printf("%s: the run failed\n", pattern.name);
            status = 1;
            continue;
        }
        std::printf("%s: %d videos played to their end, %d not, %.2f s per video\n", pattern.name, run->finished,
                    run->unfinished, run->secondsPerVideo);
        if (run->attempts() <= options.warmup) {
            std::printf("  gave up after %d videos\n", run->attempts());
            continue;
        }
        const std::string first = "first " + std::to_string(options.warmup) + " videos, in all";
        printRow("per video after those", run->perVideoAfter(options.warmup));
        printRow(first.c_str(), run->afterWarmup - run->start);
        printRow("left after teardown", run->afterTeardown - run->start);
        std::fflush(stdout);
    }
    return status;
}

}  // namespace

int main() {
    const Options options = parseOptions();
    return options.result.empty() ? runAll(options) : runOnePattern(options);
}
