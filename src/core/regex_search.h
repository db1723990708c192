#pragma once
// A pattern made ready for searching, and every match of it in a subject, found the
// way the scripting component's Execute finds them. Patterns of the record file's
// shape are searched by the literal scan (see DelimitedPlan), all others by
// Boost.Regex on the pattern's Boost form (see translatePattern).

#include "core/regex_delimited.h"
#include "core/regex_match_list.h"

#include <memory>
#include <optional>
#include <string_view>

namespace regex {

struct CompileOptions {
    bool ignoreCase = false;
    bool multiLine = false;
};

class BoostPattern;

struct Program {
    int captureCount = 0;  // groups, not counting the whole match
    int slotCount() const { return 2 * (captureCount + 1); }
    std::optional<DelimitedPlan> delimited;
    // The Boost expression; for a delimited pattern only when asked for.
    std::shared_ptr<const BoostPattern> general;
};

enum class CompileFor {
    fastest,      // the literal scan where the pattern allows it, else Boost
    bothEngines,  // Boost as well (lets tests hold the two against each other)
};

// The program of a pattern, or nothing when it is invalid or unsupported.
std::optional<Program> compilePattern(std::u16string_view pattern, const CompileOptions& options,
                                      CompileFor use = CompileFor::fastest);

enum class SearchStrategy {
    fastest,      // the literal scan where the pattern allows it, else Boost
    generalOnly,  // always Boost (needs a program compiled for both engines)
};

// Searches from the start; with `global` each further search begins where the last
// match ended (one character later after an empty match), without it only the first
// match is taken. A search that Boost gives up on (too complex for the subject, or
// out of its stack) finds nothing.
MatchList findMatches(const Program& program, std::u16string_view subject, bool global,
                      SearchStrategy strategy = SearchStrategy::fastest);

}  // namespace regex
