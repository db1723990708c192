#include "core/regex_matcher.h"

#include "core/regex_char_class.h"

#include <algorithm>

namespace regex {
namespace {

constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

bool isLineTerminator(char16_t c) { return c == u'\n' || c == u'\r'; }

}  // namespace

Matcher::Matcher(const Program& program)
    : program_(program), slotCount_(static_cast<std::size_t>(program.slotCount())) {
    const std::size_t n = program.code.size();
    for (ThreadList* list : {&current_, &next_}) {
        list->pcs.resize(n);
        list->slots.resize(n * slotCount_);
    }
    visitedGeneration_.assign(n, 0);
    freshSlots_.assign(slotCount_, kUnset);
}

bool Matcher::assertionHolds(Op op) const {
    const std::size_t p = position_;
    const std::size_t n = subject_.size();
    switch (op) {
    case Op::textStart: return p == 0;
    case Op::textEnd: return p == n;
    case Op::lineStart: return p == 0 || isLineTerminator(subject_[p - 1]);
    case Op::lineEnd: return p == n || isLineTerminator(subject_[p]);
    case Op::wordBoundary:
    case Op::notWordBoundary: {
        const bool before = p > 0 && isWordCharacter(subject_[p - 1]);
        const bool after = p < n && isWordCharacter(subject_[p]);
        return (before != after) == (op == Op::wordBoundary);
    }
    default: return false;
    }
}

void Matcher::addThread(ThreadList& list, std::uint32_t startPc, Position* slots) {
    stack_.push_back({startPc, kNoSlot, 0});
    while (!stack_.empty()) {
        const Pending item = stack_.back();
        stack_.pop_back();
        if (item.slot != kNoSlot) {
            slots[item.slot] = item.oldValue;
            continue;
        }
        std::uint32_t pc = item.pc;
        for (;;) {
            if (visitedGeneration_[pc] == generation_) break;
            visitedGeneration_[pc] = generation_;
            const Instruction& in = program_.code[pc];
            if (in.op == Op::jump) {
                pc = in.x;
            } else if (in.op == Op::split) {
                stack_.push_back({in.y, kNoSlot, 0});
                pc = in.x;
            } else if (in.op == Op::save) {
                stack_.push_back({0, in.x, slots[in.x]});
                slots[in.x] = static_cast<Position>(position_);
                ++pc;
            } else if (in.op >= Op::lineStart && in.op <= Op::notWordBoundary) {
                if (!assertionHolds(in.op)) break;
                ++pc;
            } else {
                // Consumes a character or ends the match: the thread waits in the list.
                list.pcs[list.size] = pc;
                std::copy_n(slots, slotCount_,
                            list.slots.begin() + static_cast<std::ptrdiff_t>(list.size * slotCount_));
                ++list.size;
                break;
            }
        }
    }
}

// Each step marks the instructions it visits with a new number, so the marks never
// need clearing, except when the number wraps around.
void Matcher::nextGeneration() {
    if (++generation_ == 0) {
        std::fill(visitedGeneration_.begin(), visitedGeneration_.end(), 0);
        generation_ = 1;
    }
}

bool Matcher::isFirstCharacter(char16_t c) const {
    const std::vector<char16_t>& first = program_.firstCharacters;
    return std::find(first.begin(), first.end(), c) != first.end();
}

std::size_t Matcher::nextCandidate(std::size_t from) const {
    const std::vector<char16_t>& first = program_.firstCharacters;
    const std::size_t n = subject_.size();
    if (first.size() == 2) {
        // The usual case: one letter in both cases.
        const char16_t a = first[0], b = first[1];
        while (from < n && subject_[from] != a && subject_[from] != b) ++from;
        return from;
    }
    while (from < n && !isFirstCharacter(subject_[from])) ++from;
    return from;
}

bool Matcher::find(std::u16string_view subject, std::size_t from, std::vector<Position>& slots) {
    if (subject.size() > kMaxSubjectLength || from > subject.size()) return false;
    subject_ = subject;
    const std::size_t n = subject.size();
    const bool canSkip = !program_.firstCharacters.empty();
    bool matched = false;

    current_.size = 0;
    nextGeneration();
    for (std::size_t p = from;; ++p) {
        if (!matched) {
            if (current_.size == 0) {
                // Marks left from another position would hide instructions from the start.
                nextGeneration();
                if (canSkip) {
                    p = nextCandidate(p);
                    if (p >= n) break;  // no character left that a match could start with
                }
            }
            // A new attempt starts here, after (below) the attempts from earlier positions.
            if (!canSkip || (p < n && isFirstCharacter(subject[p]))) {
                position_ = p;
                addThread(current_, 0, freshSlots_.data());
            }
        }
        if (current_.size == 0) {
            if (matched || p >= n) break;
            continue;  // nothing started here; try the next position
        }

        // The threads in priority order: the first to reach the end of the pattern wins
        // and the threads after it, which a backtracking engine would try later, stop.
        const bool atEnd = p >= n;
        const char16_t c = atEnd ? u'\0' : subject[p];
        next_.size = 0;
        nextGeneration();
        position_ = p + 1;
        for (std::size_t t = 0; t < current_.size; ++t) {
            const std::uint32_t pc = current_.pcs[t];
            const Instruction& in = program_.code[pc];
            Position* threadSlots = current_.slots.data() + t * slotCount_;
            bool advances = false;
            switch (in.op) {
            case Op::match:
                slots.assign(threadSlots, threadSlots + slotCount_);
                matched = true;
                t = current_.size;  // cut the lower-priority threads
                continue;
            case Op::character: advances = !atEnd && (c == in.a || c == in.b); break;
            case Op::anyButNewline: advances = !atEnd && c != u'\n'; break;
            case Op::charClass: advances = !atEnd && program_.classes[in.x].contains(c); break;
            default: break;
            }
            if (advances) addThread(next_, pc + 1, threadSlots);
        }
        std::swap(current_, next_);
        if (atEnd) break;
    }
    return matched;
}

}  // namespace regex
