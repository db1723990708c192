#pragma once
// Every match of a program in a subject, found the way the scripting component's
// Execute finds them.

#include "core/regex_matcher.h"
#include "core/regex_program.h"

#include <string_view>
#include <utility>
#include <vector>

namespace regex {

class MatchList {
public:
    explicit MatchList(int slotCount = 2) : slotCount_(static_cast<std::size_t>(slotCount)) {}

    std::size_t size() const { return slots_.size() / slotCount_; }
    bool empty() const { return slots_.empty(); }
    // Group 0 is the whole match. A group that took no part gives {kUnset, kUnset}.
    std::pair<Position, Position> group(std::size_t match, std::size_t group) const {
        const std::size_t base = match * slotCount_ + 2 * group;
        return {slots_[base], slots_[base + 1]};
    }
    std::size_t groupCount() const { return slotCount_ / 2 - 1; }

    void append(const std::vector<Position>& slots) { slots_.insert(slots_.end(), slots.begin(), slots.end()); }
    void reserve(std::size_t matches) { slots_.reserve(matches * slotCount_); }

private:
    std::size_t slotCount_;
    std::vector<Position> slots_;
};

enum class SearchStrategy {
    fastest,  // the literal scan where the pattern allows it, else the VM
    vmOnly,   // always the VM (lets tests hold the two against each other)
};

// Searches from the start; with `global` each further search begins where the last
// match ended (one character later after an empty match), without it only the first
// match is taken.
MatchList findMatches(const Program& program, std::u16string_view subject, bool global,
                      SearchStrategy strategy = SearchStrategy::fastest);

}  // namespace regex
