#pragma once
// The search: a Pike VM over a compiled program. It walks the subject once per
// search, never recurses, and keeps at most one thread per instruction, so a search
// takes time proportional to subject length times program size whatever the input.

#include "core/regex_program.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace regex {

// Subject positions; kUnset marks a group that took no part in the match.
using Position = std::uint32_t;
inline constexpr Position kUnset = 0xFFFFFFFFu;
// Longest subject searched; a longer one finds nothing.
inline constexpr std::size_t kMaxSubjectLength = 0xFFFFFFF0u;

class Matcher {
public:
    explicit Matcher(const Program& program);

    // The leftmost match that starts at or after `from`, preferring among matches
    // that start there the one a backtracking engine would find first. Fills `slots`
    // with slotCount() positions: start and end of the match, then of each group.
    bool find(std::u16string_view subject, std::size_t from, std::vector<Position>& slots);

private:
    struct ThreadList {
        std::vector<std::uint32_t> pcs;
        std::vector<Position> slots;  // slotCount per thread, in the order of pcs
        std::size_t size = 0;
    };

    void addThread(ThreadList& list, std::uint32_t pc, Position* slots);
    void nextGeneration();
    bool assertionHolds(Op op) const;
    bool isFirstCharacter(char16_t c) const;
    std::size_t nextCandidate(std::size_t from) const;

    const Program& program_;
    std::size_t slotCount_;
    ThreadList current_;
    ThreadList next_;
    std::vector<std::uint32_t> visitedGeneration_;
    std::uint32_t generation_ = 0;
    // Explicit work stack of addThread: instructions still to follow, and capture
    // slots to put back once the branch that changed them is done.
    struct Pending {
        std::uint32_t pc;
        std::uint32_t slot;  // kNoSlot for a branch to follow
        Position oldValue;
    };
    std::vector<Pending> stack_;
    std::vector<Position> freshSlots_;

    std::u16string_view subject_;
    std::size_t position_ = 0;
};

}  // namespace regex
