#pragma once
// The program's regular-expression object, with the operations and results of the
// VBScript.RegExp component that the library format was designed around. The record
// file's patterns are searched by a literal scan in time proportional to the file;
// every other pattern runs on Boost.Regex, rewritten to VBScript's meanings, and a
// search that Boost gives up on finds nothing, so no subject can crash or hang the
// program.
//
// One object serves one routine: search once, read the results by 1-based index.
// Texts are bytes in the ANSI code page; matching works on their UTF-16 form, so the
// codec must be the one the texts are written in (Windows callers pass
// systemAnsiCodec()). Results stay valid until the next search.

#include "core/ansi_codec.h"
#include "core/regex_search.h"
#include "core/regex_searched_text.h"

#include <optional>
#include <string>
#include <string_view>

class RegexObject {
public:
    explicit RegexObject(const AnsiCodec& codec = latin1Codec());

    // Matches `pattern` against `subject` (kept by the object: pass an rvalue to
    // spare a copy) and keeps every match. With `quoteEscape` each "#引号" in the
    // pattern stands for a double quote. Returns false when the pattern is invalid,
    // uses what the program does not support (octal escapes, references to groups the
    // pattern lacks) or is too large; the results are then empty.
    bool search(std::string_view pattern, std::string subject, bool caseSensitive = false, bool multiLine = true,
                bool globalMatch = true, bool quoteEscape = false);

    // The pattern of the last search after the quote substitution; "" before any.
    std::string patternText() const;
    // The subject of the last search with the matches replaced ($1 ... $99, $&, $`,
    // $', $$ expanded); "" before any search or after an invalid pattern.
    std::string replace(std::string_view replacement = {}) const;

    int matchCount() const;
    int subMatchCount() const;  // groups of the first match; 0 without a match

    // Match i (from 1), or "" when there is none. `position` receives the match's
    // 0-based byte offset in the subject, or -1 when there is no such match.
    std::string matchText(int i, int* position = nullptr) const;
    // Group j (from 1) of match i (from 1); "" when either does not exist or the group
    // took no part. `position` receives the byte offset of the first occurrence of
    // the group's text from the start of the match on (not always the group's own
    // place), or -1.
    std::string subMatchText(int i, int j, int* position = nullptr) const;

private:
    std::string groupText(int i, int group, int* position) const;

    const AnsiCodec* codec_;
    bool searched_ = false;
    std::u16string pattern_;
    std::optional<regex::Program> program_;
    regex::SearchedText result_;
};
