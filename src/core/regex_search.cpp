#include "core/regex_search.h"

#include "core/regex_translate.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace regex {

class BoostPattern {
public:
    explicit BoostPattern(boost::wregex expression) : expression_(std::move(expression)) {}
    const boost::wregex& expression() const { return expression_; }

private:
    boost::wregex expression_;
};

namespace {

std::shared_ptr<const BoostPattern> compileBoost(const std::string& ascii) {
    const std::wstring text(ascii.begin(), ascii.end());
    try {
        return std::make_shared<const BoostPattern>(
            boost::wregex(text.data(), text.data() + text.size(), boost::regex_constants::ECMAScript));
    } catch (const std::runtime_error&) {
        return nullptr;  // Boost refuses what it cannot compile, too complex ones included
    }
}

template <typename Searcher>
MatchList collectMatches(Searcher& searcher, int slotCount, std::u16string_view subject, bool global) {
    MatchList matches(slotCount);
    std::vector<Position> slots;
    std::size_t from = 0;
    while (from <= subject.size() && searcher.find(subject, from, slots)) {
        matches.append(slots);
        if (!global) break;
        const Position start = slots[0];
        const Position end = slots[1];
        from = end == start ? static_cast<std::size_t>(end) + 1 : end;
    }
    return matches;
}

// Boost reads wide characters: one per UTF-16 code unit keeps every position (on
// Windows they are the same 16-bit units; elsewhere each is widened to 32 bits).
// Boost's own iteration is not used: after an empty match it tries a non-empty one
// at the same place, where the component moves one character on.
MatchList boostMatches(const BoostPattern& pattern, int slotCount, std::u16string_view subject, bool global) {
    MatchList matches(slotCount);
    if (subject.size() > kMaxSubjectLength) return matches;
    const std::wstring units(subject.begin(), subject.end());
    const auto groups = static_cast<std::size_t>(slotCount / 2);
    std::vector<Position> slots(static_cast<std::size_t>(slotCount), kUnset);
    boost::match_results<std::wstring::const_iterator> found;
    try {
        for (std::size_t from = 0; from <= units.size();) {
            // The text before `from` stays visible to look-behinds ("^", "\b").
            const auto flags = from > 0 ? boost::match_default | boost::match_prev_avail : boost::match_default;
            if (!boost::regex_search(units.begin() + static_cast<std::ptrdiff_t>(from), units.end(), found,
                                     pattern.expression(), flags, units.begin())) {
                break;
            }
            for (std::size_t g = 0; g < groups; ++g) {
                const bool took = g < found.size() && found[g].matched;
                slots[2 * g] = took ? static_cast<Position>(found[g].first - units.begin()) : kUnset;
                slots[2 * g + 1] = took ? static_cast<Position>(found[g].second - units.begin()) : kUnset;
            }
            matches.append(slots);
            if (!global) break;
            from = slots[1] == slots[0] ? static_cast<std::size_t>(slots[1]) + 1 : slots[1];
        }
    } catch (const std::runtime_error&) {
        // Boost gave up: the search took too many steps for the subject's length, or
        // its backtracking stack ran out. The component would hang or fail here; the
        // program takes it as no match at all.
        return MatchList(slotCount);
    }
    return matches;
}

}  // namespace

std::optional<Program> compilePattern(std::u16string_view pattern, const CompileOptions& options, CompileFor use) {
    Program program;
    program.delimited = delimitedPlanOf(pattern, options.ignoreCase);
    if (program.delimited) {
        const std::vector<int>& runs = program.delimited->runCaptures;
        program.captureCount = static_cast<int>(std::count_if(runs.begin(), runs.end(), [](int g) { return g > 0; }));
        if (use == CompileFor::fastest) return program;
    }
    const std::optional<Translation> translation = translatePattern(pattern, {options.ignoreCase, options.multiLine});
    if (!translation) return std::nullopt;
    program.general = compileBoost(translation->pattern);
    if (!program.general) return std::nullopt;
    program.captureCount = translation->captureCount;
    return program;
}

MatchList findMatches(const Program& program, std::u16string_view subject, bool global, SearchStrategy strategy) {
    if (strategy == SearchStrategy::fastest && program.delimited) {
        DelimitedMatcher<char16_t> matcher(*program.delimited);
        return collectMatches(matcher, program.slotCount(), subject, global);
    }
    if (!program.general) return MatchList(program.slotCount());
    return boostMatches(*program.general, program.slotCount(), subject, global);
}

}  // namespace regex
