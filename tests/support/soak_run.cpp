/*
 * Runs the soak benchmark as a child process and takes its figures back as text from a temporary
 * file. formatSoakRun and parseSoakRun are the two ends of that text format, four groups of counts
 * and then three totals, so a change of order or number of fields must be made in both.
 */
#include "support/soak_run.h"

#include "e2e/process_helpers.h"
#include "util/file_io.h"

#include <windows.h>

#include <cstdio>

namespace {

std::string formatCounts(const ProcessCounts& c) {
    char text[128];
    std::snprintf(text, sizeof(text), "%.3f %.3f %.0f %.0f ", c.privateMb, c.workingSetMb, c.handles, c.threads);
    return text;
}

ProcessCounts divided(const ProcessCounts& c, double by) {
    return {c.privateMb / by, c.workingSetMb / by, c.handles / by, c.threads / by};
}

}  // namespace

ProcessCounts SoakRun::perVideoAfter(int warmup) const {
    // Unfinished videos count as well: 190 finished and 10 unfinished with a warmup of 5 spread
    // the growth over 195 videos.
    const int videos = attempts() - warmup;
    if (videos <= 0) return {};
    return divided(end - afterWarmup, videos);
}

std::string formatSoakRun(const SoakRun& run) {
    return formatCounts(run.start) + formatCounts(run.afterWarmup) + formatCounts(run.end) +
           formatCounts(run.afterTeardown) + std::to_string(run.finished) + " " + std::to_string(run.unfinished) + " " +
           std::to_string(run.secondsPerVideo);
}

std::optional<SoakRun> parseSoakRun(const std::string& text) {
    SoakRun run;
    const char* at = text.c_str();
    for (ProcessCounts* c : {&run.start, &run.afterWarmup, &run.end, &run.afterTeardown}) {
        int used = 0;
        // %n stores how many characters were read and does not add to sscanf's result, so 4 means
        // a whole group; adding it to the position leads to the next group.
        if (std::sscanf(at, "%lf %lf %lf %lf %n", &c->privateMb, &c->workingSetMb, &c->handles, &c->threads, &used) <
            4) {
            return std::nullopt;
        }
        at += used;
    }
    if (std::sscanf(at, "%d %d %lf", &run.finished, &run.unfinished, &run.secondsPerVideo) != 3) return std::nullopt;
    return run;
}

std::optional<SoakRun> runSoakInChild(const std::wstring& benchmark, const SoakOptions& options) {
    wchar_t temp[MAX_PATH + 1]{};
    ::GetTempPathW(MAX_PATH, temp);
    // Process id and tick count keep the files of different runs apart.
    const std::wstring resultFile = std::wstring(temp) + L"zephyr-playback-soak-" +
                                    std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                    std::to_wstring(::GetTickCount64()) + L".result";
    std::optional<ChildProcess> child = ChildProcess::start(
        benchmark, {L"--run=" + options.pattern, L"--count=" + std::to_wstring(options.count),
                    L"--warmup=" + std::to_wstring(options.warmup),
                    L"--size=" + std::to_wstring(options.width) + L"x" + std::to_wstring(options.height),
                    L"--clip=" + options.clip, L"--result=" + resultFile});
    if (!child) return std::nullopt;
    child->waitForExit(INFINITE);
    // The child's exit code is not looked at: only a result that parses counts as a run.
    std::optional<SoakRun> run = parseSoakRun(readWholeFile(resultFile));
    ::DeleteFileW(resultFile.c_str());
    return run;
}
