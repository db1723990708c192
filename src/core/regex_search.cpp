#include "core/regex_search.h"

#include "core/regex_delimited.h"

namespace regex {
namespace {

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

}  // namespace

MatchList findMatches(const Program& program, std::u16string_view subject, bool global, SearchStrategy strategy) {
    if (program.delimited && strategy == SearchStrategy::fastest) {
        DelimitedMatcher<char16_t> matcher(*program.delimited);
        return collectMatches(matcher, program.slotCount(), subject, global);
    }
    Matcher matcher(program);
    return collectMatches(matcher, program.slotCount(), subject, global);
}

}  // namespace regex
