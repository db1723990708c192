// Our regular-expression engine against the Windows component VBScript.RegExp, which
// the record format was designed around: one table of patterns, subjects and options,
// and the same matches, groups, positions and replacements from both.

#include "core/regex_object.h"
#include "util/ansi_text.h"
#include "util/running_under_wine.h"
#include "support/vbscript_regexp.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Wine's component departs from the Windows one in places (its "." stops at "\r"
// and at U+2028, IgnoreCase folds ASCII only, \s takes every Unicode space, captures
// in a repeated group are cleared on each round, and a global Execute whose match
// is empty never ends). Rows that meet one of these are compared on Windows only.

struct Row {
    const char* pattern;  // UTF-8
    const char* subject;  // UTF-8
    bool caseSensitive = false;
    bool multiLine = true;
    bool globalMatch = true;
    bool quoteEscape = false;
    bool windowsOnly = false;
};

const char* const kLoad = "splj@(.*?)@tpdz@(.*?)@bznr@(.*?)@";
const char* const kDuplicate = "splj@(.*?)@";
const char* const kLibrary =
    "splj@C:\\v\\a.mp4@tpdz@C:\\p\\Shipintupinmulu\\0.jpg@bznr@@\r\n"
    "SPLJ@D:\\x@y.mp4@TPDZ@C:\\p\\Shipintupinmulu\\1.jpg@BZNR@a note@\r\n"
    "splj@E:\\split.mp4@tpdz@c\r\n@bznr@@\r\n\r\n"
    "junk splj@F:\\b.mp4@tpdz@c3@bznr@@ junk\r\n"
    "splj@unclosed@tpdz@";

const Row kRows[] = {
    // The program's two patterns, with every default.
    {kLoad, kLibrary},
    {kDuplicate, kLibrary},
    {kDuplicate, "SPLJ@a@"},
    {kDuplicate, "SPLJ@a@", true},
    {kDuplicate, "splj@a@b@"},
    {kDuplicate, "splj@a\nb@"},
    {kDuplicate, "splj@a\rb@", false, true, true, false, true},
    {kLoad, "splj@a@tpdz@b@bznr@c@splj@d@tpdz@e@bznr@f@"},
    {kLoad, "splj@splj@a@tpdz@b@bznr@@"},
    {kLoad, "nothing here"},
    // Invalid patterns.
    {"(", "abc"},
    {"a)", "abc"},
    {"[z-a]", "abc"},
    {"a**", "abc"},
    {"{1}", "abc"},
    {"a{2,1}", "abc"},
    {"^*", "abc"},
    // Quote substitution.
    {"#\xE5\xBC\x95\xE5\x8F\xB7(.*?)#\xE5\xBC\x95\xE5\x8F\xB7", "say \"hi\" and \"bye\"", false, true, true, true},
    // Options.
    {"^\\w+$", "ab\ncd\r\nef"},
    {"^\\w+$", "ab\ncd", false, false},
    {"^b", "a\rb"},
    {"a$", "a\rb"},
    {"b", "abcb", false, true, false},
    {"AB", "ab Ab aB AB", true},
    // Quantifiers and alternation.
    {"a+", "caaab"},
    {"a+?", "caaab"},
    {"a{2}", "aaaaa"},
    {"a{2,}", "aaaaa"},
    {"a{2,3}", "aaaaa"},
    {"a{2,3}?", "aaaaa"},
    {"(a+?)(b*)", "aab"},
    {"x(a|ab)(c|bcd)(d*)", "xabcd"},
    {"a|ab", "abab"},
    {"(?:ab|a)c", "abc ac"},
    {"(a)|b", "ab"},
    {"(a)?b", "b"},
    {"(\\d+)-(\\d+)?", "12-34 5- 6-7"},
    {"((a)|b)+", "ab", false, true, true, false, true},
    // Classes and escapes.
    {"\\d+\\s\\w+", "no 12 ab_9!"},
    {"\\D\\S\\W", "a1b c!"},
    {"\\bab\\b", "ab abc cab ab"},
    {"\\Bb\\B", "ab abc b"},
    {"\\x41\\u0042\\t", "AB\t"},
    {"\\cJ", "\n"},
    {"\\.\\*\\+\\?\\(\\)\\[\\]\\{\\}\\|\\^\\$\\\\", ".*+?()[]{}|^$\\"},
    {"[a-c]+", "xabcABCd"},
    {"[a-c]+", "xabcABCd", true},
    {"[^a-c]+", "abcdABC"},
    {"[\\d-z]+", "1-z"},
    {"[\\b]", "\b"},
    {"[\\s\\S]+", "a\nb"},
    {"a{", "a{"},
    {"a{1,x}", "a{1,x}"},
    {"]}", "]}"},
    {"\\c1", "\\c1"},
    // Non-ASCII text.
    {"\xE5\xBC\x95(.)", "\xE5\xBC\x95\xE5\x8F\xB7 \xE5\xBC\x95x"},
    {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", false, true, true, false, true},
    {"\\s", "\xC2\xA0", false, true, true, false, true},
    {"a.b",
     "a\xE2\x80\xA8"
     "b",
     false, true, true, false, true},
    // Empty matches.
    {"a*", "baab", false, true, true, false, true},
    {"", "ab", false, true, true, false, true},
    {"x*", "abc", false, true, false},
};

struct Observed {
    bool valid = false;
    std::vector<std::string> texts;  // per match: the match, then its groups
    std::vector<long> firstIndexes;
};

std::string utf8(const std::wstring& text) { return utf8Codec().narrow(std::u16string(text.begin(), text.end())); }

std::wstring wide(const std::string& utf8Text) {
    const std::u16string text = utf8Codec().widen(utf8Text);
    return std::wstring(text.begin(), text.end());
}

std::string substituteQuotes(std::string pattern) {
    const std::string marker = "#\xE5\xBC\x95\xE5\x8F\xB7";
    for (std::size_t at = pattern.find(marker); at != std::string::npos; at = pattern.find(marker, at)) {
        pattern.replace(at, marker.size(), "\"");
    }
    return pattern;
}

Observed ours(RegexObject& regex, const Row& row) {
    Observed out;
    out.valid =
        regex.search(row.pattern, row.subject, row.caseSensitive, row.multiLine, row.globalMatch, row.quoteEscape);
    for (int i = 1; i <= regex.matchCount(); ++i) {
        int position = 0;
        std::string texts = "[" + regex.matchText(i, &position) + "]";
        for (int j = 1; j <= regex.subMatchCount(); ++j) texts += "(" + regex.subMatchText(i, j) + ")";
        out.texts.push_back(texts);
        out.firstIndexes.push_back(position);
    }
    return out;
}

Observed component(VbScriptRegExp& regExp, const Row& row) {
    Observed out;
    regExp.setOptions(!row.caseSensitive, row.multiLine, row.globalMatch);
    regExp.setPattern(wide(row.quoteEscape ? substituteQuotes(row.pattern) : row.pattern));
    const auto matches = regExp.matches(wide(row.subject));
    out.valid = matches.has_value();
    for (const VbScriptMatch& m : matches.value_or(std::vector<VbScriptMatch>{})) {
        std::string texts = "[" + utf8(m.value) + "]";
        for (const std::wstring& group : m.subMatches) texts += "(" + utf8(group) + ")";
        out.texts.push_back(texts);
        out.firstIndexes.push_back(m.firstIndex);
    }
    return out;
}

bool isAscii(const char* text) {
    for (; *text; ++text) {
        if (static_cast<unsigned char>(*text) >= 0x80) return false;
    }
    return true;
}

class RegexDifferential : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(com.ok());
        regExp = VbScriptRegExp::create();
        if (!regExp) GTEST_SKIP() << "VBScript.RegExp is not installed";
    }

    bool skipOnThisSystem(const Row& row) const { return row.windowsOnly && runningUnderWine(); }

    ComApartment com;
    std::optional<VbScriptRegExp> regExp;
};

}  // namespace

TEST_F(RegexDifferential, SameMatchesGroupsAndPositions) {
    for (const Row& row : kRows) {
        if (skipOnThisSystem(row)) continue;
        RegexObject regex(utf8Codec());
        const Observed mine = ours(regex, row);
        const Observed theirs = component(*regExp, row);
        SCOPED_TRACE(std::string("pattern ") + row.pattern + " / subject " + row.subject);
        EXPECT_EQ(mine.valid, theirs.valid);
        EXPECT_EQ(mine.texts, theirs.texts);
        // With one byte per character our byte offsets are the component's indexes.
        if (isAscii(row.subject)) {
            EXPECT_EQ(mine.firstIndexes, theirs.firstIndexes);
        }
    }
}

TEST_F(RegexDifferential, SameReplacements) {
    const char* const replacements[] = {"<$1|$2>", "$&$&", "[$`|$']", "$$1 $0 $9 $01 $10 $", ""};
    for (const Row& row : kRows) {
        if (skipOnThisSystem(row) || row.quoteEscape) continue;
        for (const char* replacement : replacements) {
            RegexObject regex(utf8Codec());
            regex.search(row.pattern, row.subject, row.caseSensitive, row.multiLine, row.globalMatch);
            regExp->setOptions(!row.caseSensitive, row.multiLine, row.globalMatch);
            regExp->setPattern(wide(row.pattern));
            const std::optional<std::wstring> theirs = regExp->replace(wide(row.subject), wide(replacement));
            SCOPED_TRACE(std::string("pattern ") + row.pattern + " / replacement " + replacement);
            EXPECT_EQ(regex.replace(replacement), theirs ? utf8(*theirs) : std::string());
        }
    }
}

// One object searched twice: the second search's results replace the first's in both.
TEST_F(RegexDifferential, ASecondSearchStartsAfresh) {
    RegexObject regex(utf8Codec());
    ours(regex, {kLoad, kLibrary});
    const Observed mine = ours(regex, {"(b)", "abcb"});
    regExp->setPattern(wide(kLoad));
    regExp->execute(wide(kLibrary));
    const Observed theirs = component(*regExp, {"(b)", "abcb"});
    EXPECT_EQ(mine.texts, theirs.texts);
    EXPECT_EQ(mine.texts, (std::vector<std::string>{"[b](b)", "[b](b)"}));
}

// The record file's text as the program holds it: ANSI bytes of the system code page.
TEST_F(RegexDifferential, SameRecordsFromAnsiText) {
    const std::string text = narrowToAnsi(L"splj@D:\\\u00E9t\u00E9.mp4@tpdz@c@bznr@@\r\nsplj@D:\\b.mp4@tpdz@c@bznr@n@");
    RegexObject regex(systemAnsiCodec());
    regex.search(kLoad, text);
    regExp->setOptions(true, true, true);
    regExp->setPattern(wide(kLoad));
    const auto theirs = regExp->matches(widenAnsi(text));
    ASSERT_TRUE(theirs);
    ASSERT_EQ(regex.matchCount(), static_cast<int>(theirs->size()));
    for (int i = 1; i <= regex.matchCount(); ++i) {
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(regex.subMatchText(i, j), narrowToAnsi((*theirs)[i - 1].subMatches[j - 1])) << i << "," << j;
        }
    }
}
