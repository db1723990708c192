#pragma once
// The matches of one search: for each, the start and end of the whole match and of
// every group, as positions in the UTF-16 subject.

#include <cstdint>
#include <utility>
#include <vector>

namespace regex {

// Subject positions; kUnset marks a group that took no part in the match.
using Position = std::uint32_t;
inline constexpr Position kUnset = 0xFFFFFFFFu;
// Longest subject searched; a longer one finds nothing.
inline constexpr std::size_t kMaxSubjectLength = 0xFFFFFFF0u;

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

}  // namespace regex
