// Our regular-expression engine against the Windows component VBScript.RegExp, which
// the record format was designed around: the table of cases that the engine's own test
// reads (support/regex_cases.h), and the same matches, groups, positions and
// replacements from both.

#include "core/regex_object.h"
#include "util/ansi_text.h"
#include "util/running_under_wine.h"
#include "support/regex_cases.h"
#include "support/vbscript_regexp.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// What one search gave, in a form that both engines can be brought to, so that whole vectors can
// be compared. The same index in both vectors means the same match; a match "b" with one group "b"
// becomes "[b](b)".
struct Observed {
    bool valid = false;
    std::vector<std::string> texts;  // per match: the match, then its groups
    std::vector<long> firstIndexes;
};

// wchar_t has 16 bits on Windows, so copying unit by unit into a u16string keeps surrogate pairs
// intact.
std::string utf8(const std::wstring& text) { return utf8Codec().narrow(std::u16string(text.begin(), text.end())); }

std::wstring wide(const std::string& utf8Text) {
    const std::u16string text = utf8Codec().widen(utf8Text);
    return std::wstring(text.begin(), text.end());
}

// Does for the component what the quoteEscape option asks of our engine. Each seven-byte marker
// shrinks to one quote, and the search resumes at that quote; since the marker starts with "#", it
// cannot match there again and the loop moves on.
std::string substituteQuotes(std::string pattern) {
    const std::string marker = "#\xE5\xBC\x95\xE5\x8F\xB7";
    for (std::size_t at = pattern.find(marker); at != std::string::npos; at = pattern.find(marker, at)) {
        pattern.replace(at, marker.size(), "\"");
    }
    return pattern;
}

// Our engine counts matches and groups from 1. With no matches the loop does not run and both
// vectors stay empty.
Observed ours(RegexObject& regex, const char* pattern, const char* subject, const RegexOptions& o = {}) {
    Observed out;
    out.valid = regex.search(pattern, subject, o.caseSensitive, o.multiLine, o.globalMatch, o.quoteEscape);
    for (int i = 1; i <= regex.matchCount(); ++i) {
        int position = 0;
        std::string texts = "[" + regex.matchText(i, &position) + "]";
        for (int j = 1; j <= regex.subMatchCount(); ++j) texts += "(" + regex.subMatchText(i, j) + ")";
        out.texts.push_back(texts);
        out.firstIndexes.push_back(position);
    }
    return out;
}

Observed component(VbScriptRegExp& regExp, const char* pattern, const char* subject, const RegexOptions& o = {}) {
    Observed out;
    // The component's first option is to ignore case, the opposite of caseSensitive, hence the
    // negation.
    regExp.setOptions(!o.caseSensitive, o.multiLine, o.globalMatch);
    regExp.setPattern(wide(o.quoteEscape ? substituteQuotes(pattern) : pattern));
    const auto matches = regExp.matches(wide(subject));
    out.valid = matches.has_value();
    // No value means the pattern was refused; the empty vector put in its place lets the loop run
    // zero times.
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
        // Where char is signed, a byte such as 0xE9 is negative and would pass for ASCII without
        // the cast.
        if (static_cast<unsigned char>(*text) >= 0x80) return false;
    }
    return true;
}

class RegexDifferential : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure or a skip in SetUp keeps the test body from running, so the tests can
        // use *regExp without asking.
        ASSERT_TRUE(com.ok());
        regExp = VbScriptRegExp::create();
        if (!regExp) GTEST_SKIP() << "VBScript.RegExp is not installed";
    }

    // Marked cases are left out under Wine alone; on Windows they run like the others.
    bool skipOnThisSystem(const RegexCase& c) const { return c.wine == UnderWine::departs && runningUnderWine(); }

    // Declared before regExp and therefore destroyed after it: the component is released while its
    // apartment still exists.
    ComApartment com;
    std::optional<VbScriptRegExp> regExp;
};

}  // namespace

TEST_F(RegexDifferential, SameMatchesGroupsAndPositions) {
    for (const RegexCase& c : kRegexCases) {
        if (skipOnThisSystem(c)) continue;
        RegexObject regex(utf8Codec());
        const Observed mine = ours(regex, c.pattern, c.subject, c.options);
        const Observed theirs = component(*regExp, c.pattern, c.subject, c.options);
        SCOPED_TRACE(std::string("pattern ") + c.pattern + " / subject " + c.subject);
        EXPECT_EQ(mine.valid, theirs.valid);
        EXPECT_EQ(mine.texts, theirs.texts);
        // With one byte per character our byte offsets are the component's indexes.
        if (isAscii(c.subject)) {
            // In UTF-8 "é" takes two bytes, so the b in "éb" is at offset 2 for us and at index 1
            // for the component.
            EXPECT_EQ(mine.firstIndexes, theirs.firstIndexes);
        }
    }
}

TEST_F(RegexDifferential, SameReplacements) {
    const char* const replacements[] = {"<$1|$2>", "$&$&", "[$`|$']", "$$1 $0 $9 $01 $10 $", ""};
    for (const RegexCase& c : kRegexCases) {
        const RegexOptions& o = c.options;
        // Patterns with the quote marker are passed over because neither engine is given the
        // substitution here.
        if (skipOnThisSystem(c) || o.quoteEscape) continue;
        for (const char* replacement : replacements) {
            RegexObject regex(utf8Codec());
            regex.search(c.pattern, c.subject, o.caseSensitive, o.multiLine, o.globalMatch);
            regExp->setOptions(!o.caseSensitive, o.multiLine, o.globalMatch);
            regExp->setPattern(wide(c.pattern));
            const std::optional<std::wstring> theirs = regExp->replace(wide(c.subject), wide(replacement));
            SCOPED_TRACE(std::string("pattern ") + c.pattern + " / replacement " + replacement);
            // replace() works on the subject of the search before it. Where the component gives no
            // result, ours must give an empty text.
            EXPECT_EQ(regex.replace(replacement), theirs ? utf8(*theirs) : std::string());
        }
    }
}

// One object searched twice: the second search's results replace the first's in both.
TEST_F(RegexDifferential, ASecondSearchStartsAfresh) {
    RegexObject regex(utf8Codec());
    // The result is dropped on purpose; what matters is that the object now holds matches with
    // more groups than the next pattern has.
    ours(regex, kRecordsPattern, kLibraryText);
    const Observed mine = ours(regex, "(b)", "abcb");
    regExp->setPattern(wide(kRecordsPattern));
    regExp->execute(wide(kLibraryText));
    const Observed theirs = component(*regExp, "(b)", "abcb");
    EXPECT_EQ(mine.texts, theirs.texts);
    // The literal pins the answer down, so both engines going wrong in the same way would still
    // show.
    EXPECT_EQ(mine.texts, (std::vector<std::string>{"[b](b)", "[b](b)"}));
}

// The record file's text as the program holds it: ANSI bytes of the system code page.
TEST_F(RegexDifferential, SameRecordsFromAnsiText) {
    const std::string text = narrowToAnsi(L"splj@D:\\\u00E9t\u00E9.mp4@tpdz@c@bznr@@\r\nsplj@D:\\b.mp4@tpdz@c@bznr@n@");
    RegexObject regex(systemAnsiCodec());
    regex.search(kRecordsPattern, text);
    regExp->setOptions(true, true, true);
    regExp->setPattern(wide(kRecordsPattern));
    // The component gets the ANSI bytes widened again, not the original literal, so a character
    // the code page lacks is replaced alike for both.
    const auto theirs = regExp->matches(widenAnsi(text));
    ASSERT_TRUE(theirs);
    // Must stop the test on a difference, since the loop below uses our count to index the
    // component's matches.
    ASSERT_EQ(regex.matchCount(), static_cast<int>(theirs->size()));
    for (int i = 1; i <= regex.matchCount(); ++i) {
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(regex.subMatchText(i, j), narrowToAnsi((*theirs)[i - 1].subMatches[j - 1])) << i << "," << j;
        }
    }
}
