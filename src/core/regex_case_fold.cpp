#include "core/regex_case_fold.h"

#include <vector>

namespace regex {
namespace {

// Blocks where lower and upper case alternate: the member of the given parity is
// the lower-case one and folds onto its predecessor.
struct AlternatingBlock {
    char16_t first;
    char16_t last;
    bool lowerIsOdd;
};

constexpr AlternatingBlock kAlternating[] = {
    {0x0100, 0x012F, true},  {0x0132, 0x0137, true}, {0x0139, 0x0148, false}, {0x014A, 0x0177, true},
    {0x0179, 0x017E, false}, {0x0460, 0x0481, true}, {0x048A, 0x04BF, true},  {0x04C1, 0x04CE, false},
    {0x04D0, 0x04FF, true},  {0x1E00, 0x1E95, true}, {0x1EA0, 0x1EFF, true},
};

// Blocks of lower-case letters that sit at a fixed distance above their capitals.
struct ShiftedBlock {
    char16_t first;
    char16_t last;
    char16_t distance;
    char16_t except;  // a character inside the block that does not fold (0: none)
};

constexpr ShiftedBlock kShifted[] = {
    {0x0061, 0x007A, 0x20, 0}, {0x00E0, 0x00FE, 0x20, 0x00F7}, {0x03AD, 0x03AF, 0x25, 0}, {0x03B1, 0x03C1, 0x20, 0},
    {0x03C3, 0x03CB, 0x20, 0}, {0x0430, 0x044F, 0x20, 0},      {0x0450, 0x045F, 0x50, 0}, {0x0561, 0x0586, 0x30, 0},
    {0x2170, 0x217F, 0x10, 0}, {0x24D0, 0x24E9, 0x1A, 0},      {0xFF41, 0xFF5A, 0x20, 0},
};

struct SingleFold {
    char16_t character;
    char16_t canonical;
};

constexpr SingleFold kSingles[] = {
    {0x00B5, 0x039C}, {0x00FF, 0x0178}, {0x03AC, 0x0386}, {0x03C2, 0x03A3},
    {0x03CC, 0x038C}, {0x03CD, 0x038E}, {0x03CE, 0x038F}, {0x04CF, 0x04C0},
};

char16_t upperCaseOf(char16_t c) {
    for (const ShiftedBlock& b : kShifted) {
        if (c >= b.first && c <= b.last && c != b.except) return static_cast<char16_t>(c - b.distance);
    }
    for (const AlternatingBlock& b : kAlternating) {
        if (c >= b.first && c <= b.last) {
            const bool odd = (c & 1) != 0;
            return odd == b.lowerIsOdd ? static_cast<char16_t>(c - 1) : c;
        }
    }
    for (const SingleFold& s : kSingles) {
        if (s.character == c) return s.canonical;
    }
    return c;
}

std::vector<CaseFoldPair> buildPairs() {
    std::vector<CaseFoldPair> pairs;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const auto ch = static_cast<char16_t>(c);
        const char16_t canonical = canonicalCase(ch);
        if (canonical != ch) pairs.push_back({ch, canonical});
    }
    return pairs;
}

}  // namespace

char16_t canonicalCase(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    // Most text outside the folded scripts (CJK above all) leaves here.
    if ((c >= 0x0587 && c < 0x1E00) || (c >= 0x1F00 && c < 0x2170) || (c >= 0x2180 && c < 0x24D0) ||
        (c >= 0x24EA && c < 0xFF41) || c > 0xFF5A) {
        return c;
    }
    return upperCaseOf(c);
}

std::span<const CaseFoldPair> caseFoldPairs() {
    static const std::vector<CaseFoldPair> pairs = buildPairs();
    return pairs;
}

}  // namespace regex
