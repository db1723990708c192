/*
 * Tests the regular-expression component at two levels: RegexObject, which searches byte strings
 * through a codec and reports results by one-based index, and the functions of namespace regex,
 * which compile a pattern and list its matches in UTF-16 text. Most RegexObject tests run a search
 * and compare the one-line rendering made by describe with an expected string. The two agreement
 * tests take Boost's matches (SearchStrategy::generalOnly) as the reference for the faster search
 * paths. Random inputs come from fixed seeds, so that a failure can be repeated. Results belong to
 * the last search, so a test has to search before it reads.
 */
#include "core/regex_object.h"
#include "core/regex_replace.h"
#include "core/regex_search.h"
#include "support/regex_cases.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// "[match](group 1)(group 2) [match]..." for every match.
std::string describe(const RegexObject& regex) {
    // Both indexes start at 1. The number of groups is one value for all matches, so a group that
    // took no part still prints as "()": "(a)|b" on "ab" gives "[a](a) [b]()". Without matches the
    // result is an empty string.
    std::string out;
    for (int i = 1; i <= regex.matchCount(); ++i) {
        if (i > 1) out += ' ';
        out += '[' + regex.matchText(i) + ']';
        for (int j = 1; j <= regex.subMatchCount(); ++j) out += '(' + regex.subMatchText(i, j) + ')';
    }
    return out;
}

// Searches with a fresh object, so no earlier result can show through. "invalid" stands for a
// search that returned false, which keeps a refused pattern apart from a valid one that finds
// nothing and gives "".
std::string searchAndDescribe(const std::string& pattern, const std::string& subject, RegexOptions o = {},
                              const AnsiCodec& codec = latin1Codec()) {
    RegexObject regex(codec);
    if (!regex.search(pattern, subject, o.caseSensitive, o.multiLine, o.globalMatch, o.quoteEscape)) return "invalid";
    return describe(regex);
}

}  // namespace

// One object goes through all states in turn: unused, searched without a match, given a pattern it
// refuses, then searched twice with success. The order matters, because each block also shows that
// nothing is left of the block before.
TEST(RegexObject, ResultsBeforeAndAfterSearches) {
    RegexObject regex;
    EXPECT_EQ(regex.patternText(), "");
    EXPECT_EQ(regex.matchCount(), 0);
    EXPECT_EQ(regex.subMatchCount(), 0);

    // Finding nothing is still a successful search. The group count is 0 although the pattern has
    // a group, so it depends on there being a match and not on the pattern alone.
    EXPECT_TRUE(regex.search("splj@(.*?)@", "nothing here"));
    EXPECT_EQ(regex.matchCount(), 0);
    EXPECT_EQ(regex.subMatchCount(), 0);

    EXPECT_FALSE(regex.search("(", "abc"));
    EXPECT_EQ(regex.matchCount(), 0);
    EXPECT_EQ(regex.subMatchText(1, 1), "");
    EXPECT_EQ(regex.patternText(), "(");  // the component keeps the pattern it rejected
    // After a refused pattern there is nothing to replace in, so the result is empty and not the
    // subject "abc".
    EXPECT_EQ(regex.replace("x"), "");

    // Each lazy group ends at the first "@" that is followed by the next tag, which gives v, c and
    // n. The last group has only the closing "@" to stop it.
    EXPECT_TRUE(regex.search("splj@(.*?)@tpdz@(.*?)@bznr@(.*?)@", "splj@v@tpdz@c@bznr@n@"));
    EXPECT_EQ(regex.subMatchCount(), 3);
    EXPECT_EQ(describe(regex), "[splj@v@tpdz@c@bznr@n@](v)(c)(n)");

    // A second search replaces every result of the first.
    EXPECT_TRUE(regex.search("b", "abab"));
    EXPECT_EQ(regex.matchCount(), 2);
    EXPECT_EQ(regex.subMatchCount(), 0);
    EXPECT_EQ(regex.subMatchText(1, 1), "");
    EXPECT_EQ(regex.patternText(), "b");
}

// The cases shared with the comparison against VBScript.RegExp (support/regex_cases.h).
TEST(RegexObject, MatchesLikeTheScriptingEngine) {
    // The expected strings have the format of describe, or "invalid" for a refused pattern, so one
    // comparison covers both outcomes.
    for (const RegexCase& c : kRegexCases) {
        EXPECT_EQ(searchAndDescribe(c.pattern, c.subject, c.options, utf8Codec()), c.expected)
            << c.pattern << " / " << c.subject;
    }
}

TEST(RegexObject, ARefusedPatternLeavesNoResults) {
    for (const RegexCase& c : kRegexCases) {
        // Going through string_view compares the characters, which == between two C strings does
        // not do.
        if (std::string_view(c.expected) != "invalid") continue;
        RegexObject regex;
        // This search succeeds first, so that there is a match and a group for the refused pattern
        // to clear away.
        regex.search("(a)", "a");
        EXPECT_FALSE(regex.search(c.pattern, c.subject)) << c.pattern;
        EXPECT_EQ(regex.matchCount(), 0) << c.pattern;
        EXPECT_EQ(regex.matchText(1), "") << c.pattern;
    }
}

// Latin-1 bytes through the Latin-1 codec fold like their characters.
TEST(RegexObject, FoldsLatin1Bytes) {
    // 0xE9 and 0xC9 are the small and capital forms of one letter in Latin-1. The match comes back
    // with the subject's bytes, not the pattern's.
    EXPECT_EQ(searchAndDescribe("caf\xE9", "CAF\xC9"), "[CAF\xC9]");
    EXPECT_EQ(searchAndDescribe("caf\xE9", "CAF\xC9", kCaseSensitive), "");
}

// With the quote option on, each marker in the pattern becomes a double quote before the search,
// and patternText returns the pattern so changed. With it off, the marker is ordinary text.
TEST(RegexObject, QuoteEscapeStandsForADoubleQuote) {
    const std::string marker = "#\xE5\xBC\x95\xE5\x8F\xB7";  // "#引号" in UTF-8
    const std::string pattern = marker + "(.*?)" + marker;
    RegexObject regex(utf8Codec());

    // The four flags are, in order, case sensitive, multi-line, global match and quote escape.
    EXPECT_TRUE(regex.search(pattern, "say \"hi\" and \"bye\"", false, true, true, true));
    EXPECT_EQ(describe(regex), "[\"hi\"](hi) [\"bye\"](bye)");
    EXPECT_EQ(regex.patternText(), "\"(.*?)\"");

    // The quote option is left out here, so the quoted "hi" is passed over and only the text
    // between two literal markers matches.
    EXPECT_TRUE(regex.search(pattern, "say \"hi\" " + marker + "x" + marker));
    EXPECT_EQ(describe(regex), "[" + marker + "x" + marker + "](x)");
    EXPECT_EQ(regex.patternText(), pattern);
}

// Replace works on the subject and matches kept from the last search, and the text between matches
// is copied unchanged.
TEST(RegexObject, ReplaceExpandsReferences) {
    struct Case {
        const char* pattern;
        const char* subject;
        const char* replacement;
        RegexOptions options;
        const char* expected;
    };
    // The first pattern has two groups, so "$3" and "$0" name none and stay as written, "$01" is
    // group 1, and "$10" is read as group 1 followed by a 0, giving "joe0". With ten groups "$10"
    // is the tenth, j, while "$11" falls back to group 1 and a 1, giving "a1". For the first b of
    // "abcb", "$`" is "a" and "$'" is "cb", both taken from the whole subject. An unset group
    // expands to nothing, and "x*" matches the empty text at all four places around "abc".
    const Case cases[] = {
        {"(\\w+)@(\\w+)",
         "x joe@host y",
         "<$2:$1|$&|$$|$3|$0|$01|$10|$|$x>",
         {},
         "x <host:joe|joe@host|$|$3|$0|joe|joe0|$|$x> y"},
        {"b", "abcb", "[$`|$']", {}, "a[a|cb]c[abc|]"},
        {"b", "abcb", "X", kFirstOnly, "aXcb"},
        {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "abcdefghij", "$10-$11-$1", {}, "j-a1-a"},
        {"(a)|b", "ab", "[$1]", {}, "[a][]"},
        {"x*", "abc", "-", {}, "-a-b-c-"},
        {"z", "abc", "-", {}, "abc"},
    };
    for (const Case& c : cases) {
        RegexObject regex;
        regex.search(c.pattern, c.subject, c.options.caseSensitive, c.options.multiLine, c.options.globalMatch);
        EXPECT_EQ(regex.replace(c.replacement), c.expected) << c.pattern << " / " << c.replacement;
    }
    RegexObject regex;
    EXPECT_EQ(regex.replace("x"), "");  // no search yet
    regex.search("b", "abc");
    // The replacement defaults to empty text, which deletes the match.
    EXPECT_EQ(regex.replace(), "ac");
}

TEST(RegexObject, PositionsAreByteOffsetsFoundFromTheCharacterIndex) {
    RegexObject regex(utf8Codec());
    // "中" is three bytes in UTF-8 but one character.
    ASSERT_TRUE(regex.search("(a)(b)?",
                             "\xE4\xB8\xAD"
                             "a\xE4\xB8\xAD"
                             "a"));
    // The subject's four characters begin at bytes 0, 3, 4 and 7. The two matches are characters 1
    // and 3, hence positions 3 and 7. The start value 99 is not expected anywhere, so a position
    // left unwritten would show.
    int position = 99;
    EXPECT_EQ(regex.matchText(1, &position), "a");
    EXPECT_EQ(position, 3);
    EXPECT_EQ(regex.matchText(2, &position), "a");
    EXPECT_EQ(position, 7);
    EXPECT_EQ(regex.subMatchText(2, 1, &position), "a");
    EXPECT_EQ(position, 7);
    // There are only two matches. An index past them sets the position to -1 instead of leaving
    // the 7 from the call before.
    EXPECT_EQ(regex.matchText(3, &position), "");
    EXPECT_EQ(position, -1);

    // A group's position is that of the first occurrence of its text from the start
    // of the match on, which need not be its own place.
    ASSERT_TRUE(regex.search("a(a)", "xaa"));
    // Group 1 is really the second a of the match, at byte 2. Looking for "a" from the match's
    // start at byte 1 finds the first one, so 1 is reported.
    EXPECT_EQ(regex.subMatchText(1, 1, &position), "a");
    EXPECT_EQ(position, 1);
}

TEST(RegexObject, IndexesOutsideTheResultsGiveEmptyTexts) {
    RegexObject regex;
    ASSERT_TRUE(regex.search("(a)(b)", "ab ab"));
    // There are two matches of two groups, so 1 and 2 are the valid values of both indexes. The
    // pairs go below and above that range on each side. Group 0 does not mean the whole match
    // here, unlike in regex::MatchList.
    for (auto [i, j] : std::vector<std::pair<int, int>>{{0, 1}, {-1, 1}, {3, 1}, {1, 0}, {1, 3}, {1, -5}}) {
        EXPECT_EQ(regex.subMatchText(i, j), "") << i << "," << j;
    }
    EXPECT_EQ(regex.matchText(0), "");
    EXPECT_EQ(regex.matchText(3), "");
}

TEST(RegexObject, CopiesKeepTheirOwnResults) {
    RegexObject original;
    original.search("(b)", "abc");
    // If the copy shared its results with the original, the search on the next line would change
    // what the original reports.
    RegexObject copy = original;
    copy.search("c", "cc");
    EXPECT_EQ(describe(original), "[b](b)");
    EXPECT_EQ(describe(copy), "[c] [c]");
}

// Inputs that would crash or hang a recursive backtracking engine: each must give a
// sound result.
TEST(RegexObject, HostileInputsGiveSoundResults) {
    RegexObject regex;

    // Nesting 100,000 groups deep is refused as an invalid pattern, while the 100 levels of the
    // next line are accepted.
    EXPECT_FALSE(regex.search(std::string(100000, '(') + "a" + std::string(100000, ')'), "a"));
    EXPECT_TRUE(regex.search(std::string(100, '(') + "a" + std::string(100, ')'), "a"));
    // Large counts and many groups are kept as they are, not expanded.
    EXPECT_TRUE(regex.search("a{1000000}", "a"));
    EXPECT_EQ(regex.matchCount(), 0);
    // The pattern needs 100 times 100, that is 10,000 letters, so 10,001 of them give one match
    // and the one left over cannot start a second.
    EXPECT_TRUE(regex.search("(a{100}){100}", std::string(10001, 'a')));
    EXPECT_EQ(regex.matchCount(), 1);
    // A thousand letters are not there, but the outer count may be 0, so the pattern matches the
    // empty text before and after the single a, with its group unset.
    EXPECT_TRUE(regex.search("(a{1000}){0,1000}", "a"));
    EXPECT_EQ(describe(regex), "[]() []()");
    std::string manyGroups;
    for (int i = 0; i < 2000; ++i) manyGroups += "(a)";
    EXPECT_TRUE(regex.search(manyGroups, std::string(2000, 'a')));
    EXPECT_EQ(regex.subMatchCount(), 2000);
    EXPECT_EQ(regex.subMatchText(1, 2000), "a");

    // Nested repeats with a last letter that is missing: the ways to divide the run among the
    // repeats grow exponentially, so an engine that tried them all would not finish. The search
    // must return true with no match.
    const std::string as(200000, 'a');
    EXPECT_TRUE(regex.search("(a*)*b", as));
    EXPECT_EQ(regex.matchCount(), 0);
    EXPECT_TRUE(regex.search("(x+x+)+y", std::string(50000, 'x')));
    EXPECT_EQ(regex.matchCount(), 0);
    // A backtracking point for every character: more than the search's stack holds.
    std::string pairs;
    for (int i = 0; i < 500000; ++i) pairs += "ab";
    EXPECT_TRUE(regex.search("(a|b)*c", pairs));
    EXPECT_EQ(regex.matchCount(), 0);

    // Long lines of would-be field ends and record starts.
    EXPECT_TRUE(regex.search("splj@(.*?)@tpdz@(.*?)@bznr@(.*?)@", "splj@" + std::string(1000000, '@')));
    EXPECT_EQ(regex.matchCount(), 0);
    EXPECT_TRUE(regex.search("splj@(.*?)@tpdz@(.*?)@bznr@(.*?)@", std::string(1000000, 's')));
    EXPECT_EQ(regex.matchCount(), 0);

    // The opening tag is followed by a million characters without any closing "@".
    const std::string line = "splj@" + std::string(1000000, 'v');
    EXPECT_TRUE(regex.search("splj@(.*?)@tpdz@(.*?)@bznr@(.*?)@", line));
    EXPECT_EQ(regex.matchCount(), 0);

    std::string tags;
    for (int i = 0; i < 100000; ++i) tags += "splj@";
    EXPECT_TRUE(regex.search("splj@(.*?)@tpdz@(.*?)@bznr@(.*?)@", tags + "tpdz@c@bznr@n@"));
    ASSERT_EQ(regex.matchCount(), 1);
    // The first tag starts the only match and its group takes in all the later ones. It begins
    // after the first five characters and ends before the last "@" of tags, which belongs to
    // "@tpdz@": 500,000 - 5 - 1 = 499,994.
    EXPECT_EQ(regex.subMatchText(1, 1).size(), tags.size() - 6);
}

// Patterns of the record file's shape are searched by a literal scan instead of
// Boost; on random texts made of their own pieces both must find the same matches.
TEST(RegexEngine, LiteralScanAgreesWithBoost) {
    // All are literal pieces with "(.*?)" between them, or a single literal. They include a line
    // break as a delimiter and inside one, and delimiters such as "aa" that can overlap
    // themselves.
    const char16_t* const patterns[] = {
        u"splj@(.*?)@tpdz@(.*?)@bznr@(.*?)@",
        u"splj@(.*?)@",
        u"ab(.*?)\n(.*?)ba",
        u"a\nb(.*?)b",
        u"aa(.*?)aa(.*?)a",
        u"@",
    };
    // Only characters from the patterns, some also as capitals, and line breaks, so that near
    // misses and differences of case are frequent.
    const std::u16string alphabet = u"splj@tpdzbnrSPLJ\r\nab";
    std::mt19937 random(20240613);
    for (const char16_t* pattern : patterns) {
        for (bool ignoreCase : {true, false}) {
            const auto program = regex::compilePattern(pattern, {ignoreCase, true}, regex::CompileFor::bothEngines);
            // Both forms must exist. Without the delimited one the two searches below would take
            // the same path, and their agreement would prove nothing.
            ASSERT_TRUE(program && program->delimited && program->general);
            for (int round = 0; round < 3000; ++round) {
                std::u16string subject;
                // Lengths run from 0 to 47, so the empty subject is tried as well.
                const int length = static_cast<int>(random() % 48);
                for (int i = 0; i < length; ++i) subject.push_back(alphabet[random() % alphabet.size()]);
                // Seed whole tags now and then so that matches are frequent.
                if (round % 2) subject.insert(random() % (subject.size() + 1), u"splj@x@tpdz@y@bznr@");
                for (bool global : {true, false}) {
                    const regex::MatchList fast = regex::findMatches(*program, subject, global);
                    const regex::MatchList general =
                        regex::findMatches(*program, subject, global, regex::SearchStrategy::generalOnly);
                    // The sizes are compared first because the loops index both lists with the
                    // same numbers.
                    ASSERT_EQ(fast.size(), general.size());
                    for (std::size_t m = 0; m < fast.size(); ++m) {
                        // Group 0 is the whole match, hence the loop up to and including
                        // groupCount.
                        for (std::size_t g = 0; g <= fast.groupCount(); ++g)
                            ASSERT_EQ(fast.group(m, g), general.group(m, g));
                    }
                }
            }
        }
    }
    // Any other shape goes to Boost, even where the syntax reads a character literally.
    for (const char16_t* pattern :
         {u"a(.*)b", u"(.*?)a", u"a((.*?))b", u"a(.+?)b", u"a(.*?)(.*?)b", u"^a(.*?)b", u"a(.*?)b|c", u"a(.*?)b(x)",
          u"a(?:.*?)b", u"a(.*?)\\.", u"a(.*?)b]", u"a{(.*?)b", u"a(.*?)?b", u"a.*?", u"a(.*?"}) {
        // Some of these are not valid patterns, such as the last one with its unclosed group.
        // Where no program results there is no form to check.
        const auto program = regex::compilePattern(pattern, {true, true});
        if (program) {
            EXPECT_FALSE(program->delimited) << utf8Codec().narrow(pattern);
        }
    }
}

// The record file's patterns search ANSI text line by line, on the bytes of ASCII
// lines and the widened text of the others; texts, positions and replacements must
// be those of Boost on the whole widened text.
TEST(RegexEngine, LineSearchAgreesWithBoost) {
    // The last two pieces are not ASCII, two and three bytes for one character each. Lines with
    // and without them mix in one subject, so byte offsets and character indexes drift apart.
    const char* const pieces[] = {"splj@", "@tpdz@", "@bznr@", "@",        "x",           "S",
                                  "\r",    "\r\n",   "\n",     "\xC3\xA9", "\xE4\xB8\xAD"};
    const char* const patterns[] = {"splj@(.*?)@tpdz@(.*?)@bznr@(.*?)@", "splj@(.*?)@tpdz@.*?@bznr@.*?@", "splj@(.*?)@",
                                    "@"};
    std::mt19937 random(7);
    for (const char* pattern : patterns) {
        const auto program =
            regex::compilePattern(utf8Codec().widen(pattern), {true, true}, regex::CompileFor::bothEngines);
        ASSERT_TRUE(program);
        for (int round = 0; round < 2000; ++round) {
            std::string subject;
            for (int n = static_cast<int>(random() % 24); n > 0; --n) subject += pieces[random() % std::size(pieces)];
            const bool global = round % 3 != 0;
            // The variable has the same name as the namespace. Both can be used below, because a
            // name in front of "::" is looked up only among namespaces, types and templates.
            RegexObject regex(utf8Codec());
            regex.search(pattern, subject, false, true, global);

            const std::u16string wide = utf8Codec().widen(subject);
            const regex::MatchList expected =
                regex::findMatches(*program, wide, global, regex::SearchStrategy::generalOnly);
            // Turns a range of the widened text back into bytes, the form in which RegexObject
            // returns its texts. An unset group becomes empty text.
            const auto bytesOf = [&](regex::Position first, regex::Position last) {
                return first == regex::kUnset
                           ? std::string()
                           : utf8Codec().narrow(std::u16string_view(wide).substr(first, last - first));
            };
            ASSERT_EQ(regex.matchCount(), static_cast<int>(expected.size())) << subject;
            for (std::size_t m = 0; m < expected.size(); ++m) {
                const int i = static_cast<int>(m + 1);
                // -5 is neither an offset nor the -1 of a missing match, so a position that was
                // not written is noticed.
                int position = -5;
                const auto [first, last] = expected.group(m, 0);
                EXPECT_EQ(regex.matchText(i, &position), bytesOf(first, last));
                // The expected byte offset is the length of all text before the match after
                // narrowing: one three-byte character in front gives 3, though the character index
                // is 1.
                EXPECT_EQ(position, static_cast<int>(bytesOf(0, first).size())) << subject;
                for (std::size_t g = 1; g <= expected.groupCount(); ++g) {
                    EXPECT_EQ(regex.subMatchText(i, static_cast<int>(g)),
                              bytesOf(expected.group(m, g).first, expected.group(m, g).second));
                }
            }
            EXPECT_EQ(regex.replace("<$1$&>"), utf8Codec().narrow(regex::replaceMatches(wide, expected, u"<$1$&>")))
                << subject;
        }
    }
}

// Random patterns and subjects built from the syntax's own pieces: whatever the
// parser makes of them, nothing may crash (this runs under the sanitizers) and every
// match must be a piece of the subject.
TEST(RegexEngine, RandomPatternsGiveSoundResults) {
    // Many pieces are incomplete on their own, such as a lone backslash, "{" or the one-digit
    // "\x4", so a good part of the patterns is malformed.
    const char* const tokens[] = {"(",    ")",   "(?:", "(?=", "[",   "[^",  "]",     "-",    "^",     "$",
                                  ".",    "*",   "+",   "?",   "*?",  "{2}", "{1,3}", "{2,}", "{",     "}",
                                  "|",    "\\",  "\\d", "\\W", "\\b", "\\B", "\\1",   "\\x4", "\\x41", "\\u00e9",
                                  "\\cJ", "\\n", "a",   "b",   "@",   "\r",  "\n",    "\xE9"};
    const char* const subjects[] = {"", "a", "ab@ba\r\nAB\xE9-b", "aaaaaaaaaaaaaaaaaaaaaaaaaaab", "\n\n@@", "{2}[]()"};
    std::mt19937 random(99);
    for (int round = 0; round < 20000; ++round) {
        std::string pattern;
        for (int n = static_cast<int>(random() % 12); n > 0; --n) pattern += tokens[random() % std::size(tokens)];
        const std::string subject = subjects[random() % std::size(subjects)];
        RegexObject regex;
        // The return value is ignored on purpose: a refused pattern leaves no matches, and the
        // loop below then does nothing.
        regex.search(pattern, subject, random() % 2 == 0, random() % 2 == 0, random() % 2 == 0);
        for (int i = 1; i <= regex.matchCount(); ++i) {
            int position = -1;
            const std::string text = regex.matchText(i, &position);
            // This must come before the comparison: a negative position cast to size_t would be
            // huge, and std::string::compare throws when its start lies past the end.
            ASSERT_GE(position, 0) << pattern;
            ASSERT_EQ(subject.compare(static_cast<std::size_t>(position), text.size(), text), 0) << pattern;
            for (int j = 1; j <= regex.subMatchCount(); ++j) {
                // The empty text of an unset group is found at 0 and passes too.
                ASSERT_NE(text.find(regex.subMatchText(i, j)), std::string::npos) << pattern;
            }
        }
        // The result is not compared with anything. The call is there to run each kind of
        // reference over random matches.
        regex.replace("$1$&$`$'$$");
    }
}
