/*
 * Collects ranges in any order, then seals them into sorted ranges with gaps between them and an
 * ASCII bitmap. Adding changes the ranges alone, so lookups, complement and case closure need a
 * sealed set to work on. The sets built here by those two operations and by the escape factories
 * are returned sealed.
 */
#include "core/regex_char_class.h"

#include "core/regex_case_fold.h"

#include <algorithm>

namespace regex {

void CharClass::add(char16_t first, char16_t last) {
    if (first > last) std::swap(first, last);
    ranges_.push_back({first, last});
}

void CharClass::add(const CharClass& other) {
    ranges_.insert(ranges_.end(), other.ranges_.begin(), other.ranges_.end());
}

void CharClass::seal() {
    std::sort(ranges_.begin(), ranges_.end(), [](const CharRange& a, const CharRange& b) { return a.first < b.first; });
    std::vector<CharRange> merged;
    for (const CharRange& r : ranges_) {
        // The + 1 also joins ranges that touch: a-c and d-f become a-f.
        if (!merged.empty() && static_cast<char32_t>(r.first) <= static_cast<char32_t>(merged.back().last) + 1) {
            // A later range may end earlier: a-z followed by c-d must still end at z.
            merged.back().last = std::max(merged.back().last, r.last);
        } else {
            merged.push_back(r);
        }
    }
    ranges_ = std::move(merged);
    ascii_ = {};
    for (const CharRange& r : ranges_) {
        // One bit per character across two words: 'A' (65) is bit 1 of the second.
        for (char32_t c = r.first; c <= r.last && c < 128; ++c) ascii_[c >> 6] |= std::uint64_t{1} << (c & 63);
    }
}

CharClass CharClass::complement() const {
    CharClass out;
    // The lowest character not yet passed. It is wider than char16_t so that a range ending at
    // 0xFFFF leaves 0x10000 and adds no tail. For the digits, the gaps are 0-0x2F and 0x3A-0xFFFF.
    char32_t next = 0;
    for (const CharRange& r : ranges_) {
        if (r.first > next) out.add(static_cast<char16_t>(next), static_cast<char16_t>(r.first - 1));
        next = static_cast<char32_t>(r.last) + 1;
    }
    if (next <= 0xFFFF) out.add(static_cast<char16_t>(next), u'\xFFFF');
    out.seal();
    return out;
}

CharClass CharClass::closedUnderCase() const {
    // A fold class is a canonical character plus every character folding onto it:
    // first find the classes that have a member here, then add those classes whole.
    const auto pairs = caseFoldPairs();
    std::vector<char16_t> hitCanonicals;
    for (const CaseFoldPair& p : pairs) {
        if (contains(p.character) || contains(p.canonical)) hitCanonicals.push_back(p.canonical);
    }
    // The pairs are ordered by character, not by canonical form, and the binary search below needs
    // the latter.
    std::sort(hitCanonicals.begin(), hitCanonicals.end());
    hitCanonicals.erase(std::unique(hitCanonicals.begin(), hitCanonicals.end()), hitCanonicals.end());

    // Works on a copy, which keeps the original members. A set holding just U+00B5 gains U+039C
    // and U+03BC, since both small letters fold onto U+039C.
    CharClass out = *this;
    for (const CaseFoldPair& p : pairs) {
        if (std::binary_search(hitCanonicals.begin(), hitCanonicals.end(), p.canonical)) {
            out.add(p.character);
            out.add(p.canonical);
        }
    }
    out.seal();
    return out;
}

bool CharClass::containsSlow(char16_t c) const {
    // Finds the first range starting after c; since sealed ranges never overlap, only the one
    // before it can hold c.
    auto it = std::upper_bound(ranges_.begin(), ranges_.end(), c,
                               [](char16_t value, const CharRange& r) { return value < r.first; });
    if (it == ranges_.begin()) return false;
    --it;
    return c <= it->last;
}

CharClass CharClass::digits() {
    CharClass c;
    c.add(u'0', u'9');
    c.seal();
    return c;
}

CharClass CharClass::spaces() {
    // The documented set of the scripting engines: space, \f, \n, \r, \t, \v.
    CharClass c;
    // Tab to carriage return is 9 to 13, which takes in \n, \v and \f.
    c.add(u'\t', u'\r');
    c.add(u' ');
    c.seal();
    return c;
}

CharClass CharClass::wordCharacters() {
    CharClass c;
    c.add(u'a', u'z');
    c.add(u'A', u'Z');
    c.add(u'0', u'9');
    c.add(u'_');
    c.seal();
    return c;
}

}  // namespace regex
