#pragma once
// Case folding for case-insensitive matching, as the scripting engines' regular
// expressions do it: two characters are equal when their simple upper-case forms are,
// except that a non-ASCII character never folds onto an ASCII one (so U+017F long s
// and U+0131 dotless i stay apart from "S" and "I"). The table covers ASCII, Latin-1,
// Latin Extended-A, Greek, Cyrillic, Armenian, Latin Extended Additional, Roman
// numerals, circled and full-width letters.

#include <span>

namespace regex {

// The simple upper-case form of c under the rule above (c itself when none).
char16_t canonicalCase(char16_t c);

struct CaseFoldPair {
    char16_t character;  // a character whose canonical form differs from itself
    char16_t canonical;
};

// Every character whose canonical form is another character, in ascending order.
std::span<const CaseFoldPair> caseFoldPairs();

}  // namespace regex
