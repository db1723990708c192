#pragma once
// One table of regular-expression cases, read by two tests: the object's own
// (core/regex_object_test.cpp: each case gives its expected result) and the comparison
// with the Windows component VBScript.RegExp that the record format was designed around
// (win/regex_differential_test.cpp: the component gives the same). Texts are UTF-8.

struct RegexOptions {
    bool caseSensitive = false;
    bool multiLine = true;
    bool globalMatch = true;
    bool quoteEscape = false;  // "#引号" in the pattern stands for a double quote
};

// Wine's component departs from the Windows one in places (docs/wine.md lists them):
// such cases are compared with the component on Windows only.
enum class UnderWine { sameAsWindows, departs };

struct RegexCase {
    const char* pattern;
    const char* subject;
    RegexOptions options;
    // Every match as "[match](group 1)(group 2)…", separated by blanks; "invalid" for a
    // pattern the search refuses.
    const char* expected;
    UnderWine wine = UnderWine::sameAsWindows;
};

inline constexpr RegexOptions kCaseSensitive{.caseSensitive = true};
inline constexpr RegexOptions kSingleLine{.multiLine = false};
inline constexpr RegexOptions kFirstOnly{.globalMatch = false};
inline constexpr RegexOptions kQuoteEscape{.quoteEscape = true};

// The program's two patterns: loading the records, and the duplicate test.
inline constexpr char kRecordsPattern[] = "splj@(.*?)@tpdz@(.*?)@bznr@(.*?)@";
inline constexpr char kVideoPathPattern[] = "splj@(.*?)@";
inline constexpr char kLibraryText[] =
    "splj@C:\\v\\a.mp4@tpdz@C:\\p\\Shipintupinmulu\\0.jpg@bznr@@\r\n"
    "SPLJ@D:\\x@y.mp4@TPDZ@C:\\p\\Shipintupinmulu\\1.jpg@BZNR@a note@\r\n"
    "splj@E:\\split.mp4@tpdz@c\r\n@bznr@@\r\n\r\n"
    "junk splj@F:\\b.mp4@tpdz@c3@bznr@@ junk\r\n"
    "splj@unclosed@tpdz@";
constexpr UnderWine kDeparts = UnderWine::departs;

inline constexpr RegexCase kRegexCases[] = {
    // The program's patterns with every default: case ignored, lazy fields, a record
    // within one line.
    {kRecordsPattern, kLibraryText, {},
     "[splj@C:\\v\\a.mp4@tpdz@C:\\p\\Shipintupinmulu\\0.jpg@bznr@@](C:\\v\\a.mp4)(C:\\p\\Shipintupinmulu\\0.jpg)() "
     "[SPLJ@D:\\x@y.mp4@TPDZ@C:\\p\\Shipintupinmulu\\1.jpg@BZNR@a note@](D:\\x@y.mp4)(C:\\p\\Shipintupinmulu\\1.jpg)(a "
     "note) [splj@F:\\b.mp4@tpdz@c3@bznr@@](F:\\b.mp4)(c3)()"},
    {kVideoPathPattern, kLibraryText, {},
     "[splj@C:\\v\\a.mp4@](C:\\v\\a.mp4) [SPLJ@D:\\x@](D:\\x) [splj@E:\\split.mp4@](E:\\split.mp4) "
     "[splj@F:\\b.mp4@](F:\\b.mp4) [splj@unclosed@](unclosed)"},
    {kVideoPathPattern, "SPLJ@a@", {}, "[SPLJ@a@](a)"},
    {kVideoPathPattern, "SPLJ@a@", kCaseSensitive, ""},
    {kVideoPathPattern, "splj@a@b@", {}, "[splj@a@](a)"},
    {kVideoPathPattern, "splj@a\nb@", {}, ""},
    {kVideoPathPattern, "splj@a\rb@", {}, "[splj@a\rb@](a\rb)", kDeparts},
    {kVideoPathPattern, "splj@a@\r\nsplj@b@", {}, "[splj@a@](a) [splj@b@](b)"},
    {kVideoPathPattern, "splj@a@\r\nsplj@b@", kFirstOnly, "[splj@a@](a)"},
    {kRecordsPattern, "splj@a@b@tpdz@c@bznr@@", {}, "[splj@a@b@tpdz@c@bznr@@](a@b)(c)()"},
    {kRecordsPattern, "splj@a\r\n@tpdz@c@bznr@@", {}, ""},
    {kRecordsPattern, "xxsplj@splj@a@tpdz@c@bznr@n@", {}, "[splj@splj@a@tpdz@c@bznr@n@](splj@a)(c)(n)"},
    {kRecordsPattern, "splj@a@tpdz@b@bznr@c@splj@d@tpdz@e@bznr@f@", {},
     "[splj@a@tpdz@b@bznr@c@](a)(b)(c) [splj@d@tpdz@e@bznr@f@](d)(e)(f)"},
    {kRecordsPattern, "nothing here", {}, ""},
    // "#引号" stands for a double quote when asked.
    {"#\xE5\xBC\x95\xE5\x8F\xB7(.*?)#\xE5\xBC\x95\xE5\x8F\xB7", "say \"hi\" and \"bye\"", kQuoteEscape,
     "[\"hi\"](hi) [\"bye\"](bye)"},

    // "." stops only at "\n".
    {"a.c", "a\rc a\nc a\tc", {}, "[a\rc] [a\tc]", kDeparts},
    {"a.b", "a\xE2\x80\xA8" "b", {}, "[a\xE2\x80\xA8" "b]", kDeparts},
    {"[\\s\\S]+", "a\nb", {}, "[a\nb]"},
    // ^ and $ at line ends ("\n" or "\r") with Multiline, else at the text's ends; every
    // "\r" and "\n" ends a line, a "\r\n" pair included.
    {"^\\w+$", "ab\ncd\r\nef", {}, "[ab] [cd] [ef]"},
    {"^\\w+$", "ab\ncd", kSingleLine, ""},
    {"^\\w+", "ab\ncd", kSingleLine, "[ab]"},
    {"\\w+$", "ab\ncd", kSingleLine, "[cd]"},
    {"^b", "a\rb", {}, "[b]"},
    {"a$", "a\rb", {}, "[a]"},
    {"^$", "a\r\n\r\nb", {}, "[] [] []", kDeparts},
    {"AB", "ab Ab aB AB", kCaseSensitive, "[AB]"},
    {"b", "abcb", kFirstOnly, "[b]"},
    // Greedy and lazy quantifiers, counted repeats.
    {"a+", "caaab", {}, "[aaa]"},
    {"a+?", "caaab", {}, "[a] [a] [a]"},
    {"a{2}", "aaaaa", {}, "[aa] [aa]"},
    {"a{2,}", "aaaaa", {}, "[aaaaa]"},
    {"a{2,3}", "aaaaa", {}, "[aaa] [aa]"},
    {"a{2,3}?", "aaaaa", {}, "[aa] [aa]"},
    {"a{0}b", "ab", {}, "[b]"},
    {"(a+?)(b*)", "aab", {}, "[a](a)() [ab](a)(b)"},
    {"x(a|ab)(c|bcd)(d*)", "xabcd", {}, "[xabcd](a)(bcd)()"},
    // Alternation takes the first alternative that leads to a match.
    {"a|ab", "abab", {}, "[a] [a]"},
    {"(?:ab|a)c", "abc ac", {}, "[abc] [ac]"},
    // Groups: unset ones are empty, repeated ones keep their last iteration.
    {"(a)|b", "ab", {}, "[a](a) [b]()"},
    {"(a)?b", "b", {}, "[b]()"},
    {"(\\d+)-(\\d+)?", "12-34 5- 6-7", {}, "[12-34](12)(34) [5-](5)() [6-7](6)(7)"},
    {"(a|(b))+", "ab", {}, "[ab](b)(b)"},
    {"((a)|b)+", "ab", {}, "[ab](b)(a)", kDeparts},
    // Empty matches: the next search starts one character further.
    {"a*", "baab", {}, "[] [aa] [] []", kDeparts},
    {"", "ab", {}, "[] [] []", kDeparts},
    {"x*", "abc", kFirstOnly, "[]"},
    {"(a*)*b", "aab", {}, "[aab](aa)"},
    {"(a?\?)*", "aa", {}, "[aa](a) []()", kDeparts},
    {"(a|)*b", "aab", {}, "[aab](a)"},
    {"(?:x*b{0})*c", "xxc", {}, "[xxc]"},
    {"(?:b{0}|x)*c", "xxc", {}, "[xxc]"},
    // Escapes and classes.
    {"\\d+\\s\\w+", "no 12 ab_9!", {}, "[12 ab_9]"},
    {"\\D\\S\\W", "a1b c!", {}, "[ c!]"},
    {"\\bab\\b", "ab abc cab ab", {}, "[ab] [ab]"},
    {"\\Bb\\B", "ab abc b", {}, "[b]"},
    {"\\x41\\u0042\\t\\n\\r\\f\\v\\0", "AB\t\n\r\f\v", {}, ""},
    {"\\x41\\u0042\\t\\n\\r\\f\\v", "AB\t\n\r\f\v", kCaseSensitive, "[AB\t\n\r\f\v]"},
    {"\\cJ", "\n", {}, "[\n]"},
    {"\\.\\*\\+\\?\\(\\)\\[\\]\\{\\}\\|\\^\\$\\\\", ".*+?()[]{}|^$\\", {}, "[.*+?()[]{}|^$\\]"},
    {"[a-c]+", "xabcABCd", {}, "[abcABC]"},
    {"[a-c]+", "xabcABCd", kCaseSensitive, "[abc]"},
    {"[^a-c]+", "abcdABC", {}, "[d]"},
    {"[^a]", "aA", {}, ""},
    {"[\\d-z]+", "1-z", {}, "[1-z]"},
    {"[-a]+ [a-]+", "-a a-", {}, "[-a a-]"},
    {"[\\b]", "\b", {}, "[\b]"},
    {"[]", "abc", {}, ""},
    {"[^]", "\n", {}, "[\n]"},
    // Braces and brackets that are not syntax stand for themselves.
    {"a{", "a{", {}, "[a{]"},
    {"a{1,x}", "a{1,x}", {}, "[a{1,x}]"},
    {"a{,3}", "a{,3}", {}, "[a{,3}]"},
    {"]}", "]}", {}, "[]}]"},
    {"\\c1", "\\c1", {}, "[\\c1]"},
    {"\\q", "q", {}, "[q]"},
    // Classes and assertions keep VBScript's meaning whatever the locale: \w, \b and \s
    // are ASCII, a range takes every character between its ends.
    {"\\w+", "caf\xC3\xA9", {}, "[caf]"},
    {"\\bcaf\\b", "caf\xC3\xA9", {}, "[caf]"},
    {"\\s", "\xC2\xA0\xC2\x85", {}, "", kDeparts},
    {"[A-z]+", "_[^`", {}, "[_[^`]"},
    {"[^A-z]+", "_Z@", {}, "[@]"},
    // Non-ASCII text.
    {"\xE5\xBC\x95(.)", "\xE5\xBC\x95\xE5\x8F\xB7 \xE5\xBC\x95x", {}, "[\xE5\xBC\x95\xE5\x8F\xB7](\xE5\x8F\xB7) [\xE5\xBC\x95x](x)"},

    // Back references follow the case rule of the search; a group that took no part, a
    // later group and the group itself match empty.
    {"(a)\\1", "aa a", {}, "[aa](a)"},
    {"(\\w+) \\1", "the the cat", {}, "[the the](the)"},
    {"(a)\\1", "aA", {}, "[aA](a)"},
    {"(a)\\1", "aA", kCaseSensitive, ""},
    {"(a)?b\\1", "b", {}, "[b]()"},
    {"\\1(a)", "aa", {}, "[a](a) [a](a)"},
    {"(a\\1)", "aa", {}, "[a](a) [a](a)"},
    {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)\\10", "abcdefghijj", {}, "[abcdefghijj](a)(b)(c)(d)(e)(f)(g)(h)(i)(j)"},
    // Look-aheads match no text; their groups count and keep what they took.
    {"\\w(?=c)", "ab ac", {}, "[a]"},
    {"a(?!b)\\w", "ab ac", {}, "[ac]"},
    {"(?=(a+))a", "aaa", {}, "[a](aaa) [a](aa) [a](a)", kDeparts},
    {"(?!(a)b)a", "ab ac", {}, "[a]()"},

    // With case ignored, letters fold beyond ASCII (per character, not per byte), in pairs
    // of one letter each.
    {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", {}, "[\xC3\x89T\xC3\x89]", kDeparts},  // été / ÉTÉ
    {"\xC3\xBF", "\xC5\xB8", {}, "[\xC5\xB8]", kDeparts},                             // ÿ / Ÿ
    {"\xC2\xB5", "\xCE\xBC\xCE\x9C", {}, "[\xCE\xBC] [\xCE\x9C]", kDeparts},          // µ / μ Μ
    {"[\xC3\xA0-\xC3\xA5]", "\xC3\x83", {}, "[\xC3\x83]", kDeparts},                  // [à-å] / Ã
    {"\xD0\xB0", "\xD0\x90", {}, "[\xD0\x90]", kDeparts},                             // а / А
    {"\xEF\xBD\x81", "\xEF\xBC\xA1", {}, "[\xEF\xBC\xA1]", kDeparts},                 // ａ / Ａ
    {"s", "\xC5\xBF", {}, ""},                                                        // s / ſ stay apart
    {"k", "\xE2\x84\xAA", {}, ""},                                                    // k / Kelvin sign
    {"\xC3\x9F", "SS", {}, ""},                                                       // ß has no one-letter capital
    {"\xC3\xB7", "\xC3\x97", {}, ""},                                                 // ÷ and × are not a pair

    // Patterns the search refuses.
    {"(", "a(1)*", {}, "invalid"},
    {")", "a(1)*", {}, "invalid"},
    {"a)", "a(1)*", {}, "invalid"},
    {"(?", "a(1)*", {}, "invalid"},
    {"(?<n>a)", "a(1)*", {}, "invalid"},
    {"[", "a(1)*", {}, "invalid"},
    {"[a", "a(1)*", {}, "invalid"},
    {"[z-a]", "a(1)*", {}, "invalid"},
    {"*", "a(1)*", {}, "invalid"},
    {"+a", "a(1)*", {}, "invalid"},
    {"?", "a(1)*", {}, "invalid"},
    {"a**", "a(1)*", {}, "invalid"},
    {"a*??", "a(1)*", {}, "invalid"},
    {"{1}", "a(1)*", {}, "invalid"},
    {"a{2,1}", "a(1)*", {}, "invalid"},
    {"\\", "a(1)*", {}, "invalid"},
    {"^*", "a(1)*", {}, "invalid"},
    {"$+", "a(1)*", {}, "invalid"},
    {"\\b?", "a(1)*", {}, "invalid"},
    // Octal escapes, and references to groups the pattern does not have.
    {"\\1", "a(1)*", {}, "invalid", kDeparts},
    {"(a)\\2", "a(1)*", {}, "invalid", kDeparts},
    {"\\01", "a(1)*", {}, "invalid", kDeparts},
    {"[\\1]", "a(1)*", {}, "invalid", kDeparts},
    // Look-behind and named groups are not VBScript; a look-ahead is not repeated.
    {"(?<=a)", "a(1)*", {}, "invalid"},
    {"(?<!a)", "a(1)*", {}, "invalid"},
    {"(?=a)*", "a(1)*", {}, "invalid", kDeparts},
    {"(?!a){2}", "a(1)*", {}, "invalid", kDeparts},
    // Counts beyond what a repeat can hold.
    {"a{2147483648}", "a(1)*", {}, "invalid"},
    {"a{1,99999999999}", "a(1)*", {}, "invalid"},
};
