// Loading the library and one duplicate test, with the program's own engine and, the
// way the record format was first read, with the Windows component VBScript.RegExp
// driven late-bound (Execute, then Item / SubMatches / Item for every field), for
// record files of 1,000 to 100,000 records. Each run happens in a child process of
// its own so that its peak memory (working set above the start) can be reported.
//
//   library_load_win              runs everything and prints the table
//   library_load_win <engine> <record file> <result file>    one run (internal)

#include "globals/globals.h"
#include "core/record_file.h"
#include "e2e/process_helpers.h"
#include "sample_library.h"
#include "library/record_store.h"
#include "util/unique_handle.h"
#include "util/ansi_text.h"
#include "util/file_io.h"
#include "support/vbscript_regexp.h"

#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A path the library does not hold makes the duplicate test go through every record, its slowest
// case.
const char* const kAbsentVideo = "D:\\Videos\\absent.mp4";


// Memory in use, as the working set: Wine's PeakPagefileUsage falls back with the
// current value, while its peak working set holds.
std::size_t workingSet(bool peak) {
    // A failed query gives 0. The peak counts from the start of the process and cannot be reset,
    // so a second run in the same process would inherit the first one's peak.
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters))) return 0;
    return peak ? counters.PeakWorkingSetSize : counters.WorkingSetSize;
}

// The steady clock is not moved by changes to the system time.
template <typename Work>
double secondsOf(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// subMatchText(i, j) as the component-based object did it: Item, SubMatches, Item.
std::string componentGroup(const LateBoundObject& matches, long i, long j) {
    // Three late-bound calls for a single field. componentLoad reads three fields of each record,
    // so 100,000 records take 900,000 such calls, which is much of what this comparison measures.
    const ScopedVariant matchIndex(i);
    const LateBoundObject match = matches.child(L"Item", {&matchIndex});
    const LateBoundObject groups = match.child(L"SubMatches");
    const ScopedVariant groupIndex(j);
    const std::optional<ScopedVariant> group = groups.call(L"Item", {&groupIndex});
    // A call that fails gives an empty string, the same as a field that is empty.
    return group ? narrowToAnsi(group->text()) : std::string();
}

// The component works on wide strings, so the whole text is widened here and each group narrowed
// again in componentGroup; both conversions count towards its time. A new component is created on
// each call, and if that fails the result is an empty object.
LateBoundObject componentExecute(const char* pattern, const std::string& text) {
    std::optional<VbScriptRegExp> regExp = VbScriptRegExp::create();
    if (!regExp) return {};
    regExp->setOptions(true, true, true);
    regExp->setPattern(widenAnsi(pattern));
    return regExp->execute(widenAnsi(text));
}

// A count that cannot be read becomes 0, so the callers' loops do not run and the load reports no
// records, which runAll then rejects.
long countOf(const LateBoundObject& matches) {
    const std::optional<ScopedVariant> count = matches.call(L"Count");
    return count ? count->number() : 0;
}

// The component's loadLibrary: the same file reading, arrays and results as ours.
int componentLoad(const std::wstring& recordFile) {
    // The file's contents are a temporary that ends with this statement, so the record text is put
    // into a string of its own here.
    const std::string text(recordText(readWholeFile(recordFile)));
    const LateBoundObject matches = componentExecute(std::string(kRecordPattern).c_str(), text);
    std::vector<std::string> videos, covers, notes;
    // Count is itself a late-bound call, so it is made once, ahead of the loop. Entry i of the
    // three arrays belongs to the same record.
    for (long i = 0, n = countOf(matches); i < n; ++i) {
        videos.push_back(componentGroup(matches, i, 0));
        covers.push_back(componentGroup(matches, i, 1));
        notes.push_back(componentGroup(matches, i, 2));
    }
    AppGlobals& g = globals();
    g.videoPaths = std::move(videos);
    g.coverPaths = std::move(covers);
    g.recordNotes = std::move(notes);
    return static_cast<int>(g.videoPaths.size());
}

// The component's duplicate test, with its pattern "splj@(.*?)@".
bool componentHasVideo(const std::wstring& recordFile, const std::string& videoPath) {
    const std::string text(recordText(readWholeFile(recordFile)));
    const LateBoundObject matches = componentExecute("splj@(.*?)@", text);
    // Each match has one group, the text up to the next @: "splj@D:\a.mp4@" gives "D:\a.mp4". The
    // comparison is exact, upper and lower case included, and the first hit ends the search.
    for (long i = 0, n = countOf(matches); i < n; ++i) {
        if (componentGroup(matches, i, 0) == videoPath) return true;
    }
    return false;
}

int runChild(const std::wstring& engine, const std::wstring& recordFile, const std::wstring& resultFile) {
    // COM is set up before the baseline is read, so its memory and time are in neither engine's
    // figures.
    ComApartment com;
    const std::size_t baseline = workingSet(false);
    const bool component = engine == L"component";
    int records = 0;
    bool duplicate = true;
    // Loading comes first and the duplicate test follows in the same process, each reading the
    // file for itself. The single peak read afterwards therefore covers both.
    const double load = secondsOf([&] { records = component ? componentLoad(recordFile) : loadLibrary(recordFile); });
    const double dup = secondsOf([&] {
        duplicate =
            component ? componentHasVideo(recordFile, kAbsentVideo) : isVideoInLibrary(recordFile, kAbsentVideo);
    });
    const std::size_t peak = workingSet(true);
    // One line of five numbers, for example "1000 0 0.012500 0.003100 5242880": records,
    // duplicate, two times in seconds with six decimals, and bytes. The comparison with the
    // baseline keeps the unsigned subtraction from wrapping to a huge number.
    const std::string result = std::to_string(records) + " " + std::to_string(duplicate) + " " + std::to_string(load) +
                               " " + std::to_string(dup) + " " + std::to_string(peak > baseline ? peak - baseline : 0);
    return replaceFileAtomically(resultFile, result) ? 0 : 1;
}

// The starting values of -1 records and a duplicate found are both wrong answers, so a result that
// was never filled in would not pass runAll's check.
struct RunResult {
    int records = -1;
    int duplicate = 1;
    double load = 0;
    double dup = 0;
    double peakBytes = 0;
};

std::optional<RunResult> runInChild(const wchar_t* engine, const std::wstring& recordFile,
                                    const std::wstring& resultFile) {
    // The buffer is cut to the length the call returns; otherwise the path would carry trailing
    // null characters.
    std::wstring self(MAX_PATH, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    std::optional<ChildProcess> child = ChildProcess::start(self, {engine, recordFile, resultFile});
    if (!child) return std::nullopt;
    // Waiting here also keeps the two engines from running at the same time and disturbing each
    // other's times.
    child->waitForExit(INFINITE);
    RunResult r;
    // All five numbers have to be readable, or the run counts as failed.
    if (std::sscanf(readWholeFile(resultFile).c_str(), "%d %d %lf %lf %lf", &r.records, &r.duplicate, &r.load, &r.dup,
                    &r.peakBytes) != 5) {
        return std::nullopt;
    }
    return r;
}

int runAll() {
    wchar_t temp[MAX_PATH + 1]{};
    ::GetTempPathW(MAX_PATH, temp);
    // The process id in the names keeps two benchmarks running at once from overwriting each
    // other's files.
    const std::wstring base = std::wstring(temp) + L"zephyr-library-load-" + std::to_wstring(::GetCurrentProcessId());
    const std::wstring recordFile = base + L".peizhi";
    const std::wstring resultFile = base + L".result";

    std::printf("%8s %9s | %-9s %9s %7s %9s %9s | %-9s %9s %9s %9s | %7s %7s\n", "records", "bytes", "engine",
                "load ms", "ms/MB", "dup ms", "peak MB", "engine", "load ms", "dup ms", "peak MB", "load x", "dup x");
    int status = 0;
    // Each step is ten times the one before, so time that grows faster than the file shows up as a
    // rising ms/MB.
    for (int records : {1000, 10000, 100000}) {
        const std::string text = libraryText(records);
        if (!replaceFileAtomically(recordFile, text)) return 1;
        const auto ours = runInChild(L"ours", recordFile, resultFile);
        const auto theirs = runInChild(L"component", recordFile, resultFile);
        // A failed run costs only its own row: the larger sizes are still tried, and the exit
        // status records the failure.
        if (!ours || !theirs) {
            std::printf("%8d: a run failed\n", records);
            status = 1;
            continue;
        }
        // Both engines must find every record and must not find the absent video. A mismatch sets
        // the status, but the row is still printed below.
        if (ours->records != records || theirs->records != records || ours->duplicate || theirs->duplicate) {
            std::printf("%8d: wrong results (%d / %d records)\n", records, ours->records, theirs->records);
            status = 1;
        }
        const double megabytes = static_cast<double>(text.size()) / (1024.0 * 1024.0);
        // The last two columns say how many times longer the component took: 500 ms against 25 ms
        // prints 20.0.
        std::printf("%8d %9zu | %-9s %9.1f %7.1f %9.1f %9.1f | %-9s %9.1f %9.1f %9.1f | %7.1f %7.1f\n", records,
                    text.size(), "ours", ours->load * 1e3, ours->load * 1e3 / megabytes, ours->dup * 1e3,
                    ours->peakBytes / 1048576.0, "component", theirs->load * 1e3, theirs->dup * 1e3,
                    theirs->peakBytes / 1048576.0, theirs->load / ours->load, theirs->dup / ours->dup);
    }
    ::DeleteFileW(recordFile.c_str());
    ::DeleteFileW(resultFile.c_str());
    return status;
}

}  // namespace

int main() {
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    // Four words are the program and the three arguments runInChild passes. Any other number, or a
    // command line that could not be split, runs the whole table.
    const int status = argv && argc == 4 ? runChild(argv[1], argv[2], argv[3]) : runAll();
    ::LocalFree(argv);
    return status;
}
