#pragma once
// One soak run: many videos played one after another by one pattern (the program's
// engine, or bare MFPlay in one of its patterns), each run in a process of its own so
// that what it leaves behind is its own. The soak benchmark is the program that does
// the playing; it and the soak test start it through runSoakInChild.

#include "support/process_counts.h"

#include <optional>
#include <string>

struct SoakRun {
    ProcessCounts start, afterWarmup, end, afterTeardown;
    int finished = 0;    // videos played to their end
    int unfinished = 0;  // videos that failed or timed out
    double secondsPerVideo = 0;

    int attempts() const { return finished + unfinished; }
    // The growth per video after the first `warmup` ones (zero counts when the run did
    // not get past them).
    ProcessCounts perVideoAfter(int warmup) const;
};

std::string formatSoakRun(const SoakRun& run);
std::optional<SoakRun> parseSoakRun(const std::string& text);

struct SoakOptions {
    std::wstring pattern;  // "engine", "new-player" or "new-item"
    int count = 200;
    int warmup = 5;
    std::wstring clip;
    int width = 1280;
    int height = 720;
};

// Starts `benchmark` (the soak benchmark's executable) for one pattern and waits for its
// result; empty when it did not give one.
std::optional<SoakRun> runSoakInChild(const std::wstring& benchmark, const SoakOptions& options);
