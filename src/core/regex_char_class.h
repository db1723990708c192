#pragma once
// A set of UTF-16 code units for the regular-expression engine: sorted, merged ranges
// with a bitmap for ASCII, which is what nearly every subject is made of.

#include <array>
#include <cstdint>
#include <vector>

namespace regex {

struct CharRange {
    char16_t first;
    char16_t last;
};

class CharClass {
public:
    CharClass() = default;

    void add(char16_t c) { add(c, c); }
    void add(char16_t first, char16_t last);
    void add(const CharClass& other);

    // Sorts and merges the ranges and builds the lookup bitmap; call after the last add.
    void seal();

    CharClass complement() const;
    // Adds every character that folds to the same canonical case as a member.
    CharClass closedUnderCase() const;

    bool contains(char16_t c) const {
        if (c < 128) return (ascii_[c >> 6] >> (c & 63)) & 1u;
        return containsSlow(c);
    }

    const std::vector<CharRange>& ranges() const { return ranges_; }

    // The escapes \d, \s and \w (negate for \D, \S and \W).
    static CharClass digits();
    static CharClass spaces();
    static CharClass wordCharacters();

private:
    bool containsSlow(char16_t c) const;

    std::vector<CharRange> ranges_;
    std::array<std::uint64_t, 2> ascii_{};
};

// \w membership, used by the word-boundary assertions.
inline bool isWordCharacter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

}  // namespace regex
