#pragma once
// The compiled form of a pattern: instructions for a Pike VM (a Thompson NFA that
// carries capture positions, with leftmost-first priorities as backtracking engines
// give them).

#include "core/regex_char_class.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace regex {

enum class Op : std::uint8_t {
    character,      // consumes a or b (a == b when case matters)
    anyButNewline,  // consumes any character except "\n"
    charClass,      // consumes a member of classes[x]
    split,          // continue at x, else at y (x has priority)
    jump,           // continue at x
    save,           // capture slot x = current position
    lineStart,
    lineEnd,
    textStart,
    textEnd,
    wordBoundary,
    notWordBoundary,
    match,
};

struct Instruction {
    Op op;
    char16_t a = 0;
    char16_t b = 0;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};

struct CompileOptions {
    bool ignoreCase = false;
    bool multiLine = false;
};

// Patterns made of literal texts joined by lazy "any but line feed" runs,
// L0(.*?)L1.*?L2 ... Lk (the shape of the record file's patterns; a run may be a
// capturing group or not), are searched by a literal scan instead of the VM: the
// first occurrence of each text, without crossing a line feed, gives the same match
// as the VM at a small fraction of its cost.
struct DelimitedPlan {
    std::vector<std::u16string> literals;  // k + 1 texts, case-folded when ignoreCase
    std::vector<int> runCaptures;          // k runs: the group each one is, 0 for none
    bool ignoreCase = false;
};

struct Program {
    std::vector<Instruction> code;  // starts at 0
    std::vector<CharClass> classes;
    int captureCount = 0;  // groups, not counting the whole match
    int slotCount() const { return 2 * (captureCount + 1); }
    // Characters one of which must start every match (empty when any may, or when
    // the pattern can match the empty text); lets the search skip ahead.
    std::vector<char16_t> firstCharacters;
    std::optional<DelimitedPlan> delimited;
};

// Bounds that keep the search's time and memory in proportion to the subject: a
// search costs at most code.size() steps per character, and keeps two lists of
// code.size() threads with slotCount() positions each.
inline constexpr std::size_t kMaxProgramSize = 10000;
inline constexpr std::size_t kMaxThreadSlots = std::size_t{1} << 21;

// The program of a pattern, or nothing when it is invalid, unsupported or too large.
std::optional<Program> compilePattern(std::u16string_view pattern, const CompileOptions& options);

}  // namespace regex
