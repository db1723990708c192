#pragma once
// VBScript's regular-expression syntax (ECMAScript 3 with the scripting engines'
// leniencies) rewritten for Boost.Regex's Perl grammar. Boost reads the same syntax
// with other meanings in places ("." takes line feeds, "^" and "$" follow Boost's
// line separators, \w and \s depend on the C library's locale, an unmatched "]" or a
// stray "{" is read differently), so the rewrite spells everything out: every
// character is written as an escape or as the class of its case variants, every class
// as explicit ranges of UTF-16 code units, and assertions as look-arounds. Case
// folding is done here, with the scripting engines' rules, never by Boost.

#include <optional>
#include <string>
#include <string_view>

namespace regex {

struct TranslateOptions {
    bool ignoreCase = false;
    bool multiLine = false;
};

struct Translation {
    std::string pattern;  // ASCII, for a wide Boost expression
    int captureCount = 0;
};

// Nesting deeper than this is refused (VBScript runs out of stack long before).
inline constexpr int kMaxNesting = 200;
// Repeat counts above this are refused.
inline constexpr long long kMaxRepeatCount = 0x7FFFFFFF;

// The Boost form of a pattern, or nothing when VBScript would reject it, or it uses
// what this program does not support: octal escapes, and back-references to a group
// the pattern does not have.
std::optional<Translation> translatePattern(std::u16string_view pattern, const TranslateOptions& options);

}  // namespace regex
