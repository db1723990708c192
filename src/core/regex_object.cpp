/*
 * Offers a byte-text interface over a UTF-16 matcher. search() widens the pattern, compiles it and
 * stores the program with the searched subject, and the const readers answer from those stored
 * parts without matching again. Match indexes count from 1 and are checked and shifted in
 * groupText, which both text readers share. Positions go back as byte offsets, and counts and
 * offsets are capped at INT_MAX.
 */
#include "core/regex_object.h"

#include "core/regex_replace.h"

#include <climits>

namespace {

// "#引号": lets a pattern written inside a quoted literal ask for a double quote.
constexpr std::u16string_view kQuoteMarker = u"#\u5F15\u53F7";

// Drops the scanned part of the pattern after each marker, so an inserted quote is not scanned
// again: a#引号b becomes a"b.
std::u16string substituteQuotes(std::u16string_view pattern) {
    std::u16string out;
    for (std::size_t at = pattern.find(kQuoteMarker); at != std::u16string_view::npos;
         at = pattern.find(kQuoteMarker)) {
        out.append(pattern.substr(0, at)).push_back(u'"');
        pattern.remove_prefix(at + kQuoteMarker.size());
    }
    return out.append(pattern);
}

int clampToInt(std::size_t value) { return value > INT_MAX ? INT_MAX : static_cast<int>(value); }

}  // namespace

RegexObject::RegexObject(const AnsiCodec& codec) : codec_(&codec), result_(codec) {}

bool RegexObject::search(std::string_view pattern, std::string subject, bool caseSensitive, bool multiLine,
                         bool globalMatch, bool quoteEscape) {
    searched_ = true;
    pattern_ = codec_->widen(pattern);
    if (quoteEscape) pattern_ = substituteQuotes(pattern_);
    program_ = regex::compilePattern(pattern_, {!caseSensitive, multiLine});
    // Assigned on both paths, so a failed search also discards the previous subject and matches.
    result_ = program_ ? regex::SearchedText(*program_, std::move(subject), *codec_, globalMatch)
                       : regex::SearchedText(*codec_);
    return program_.has_value();
}

std::string RegexObject::patternText() const { return searched_ ? codec_->narrow(pattern_) : std::string{}; }

std::string RegexObject::replace(std::string_view replacement) const {
    if (!program_) return {};
    return codec_->narrow(regex::replaceMatches(result_.wide(), result_.matches(), codec_->widen(replacement)));
}

int RegexObject::matchCount() const { return clampToInt(result_.matches().size()); }

int RegexObject::subMatchCount() const {
    const regex::MatchList& matches = result_.matches();
    return matches.empty() ? 0 : clampToInt(matches.groupCount());
}

std::string RegexObject::matchText(int i, int* position) const { return groupText(i, 0, position); }

std::string RegexObject::subMatchText(int i, int j, int* position) const {
    // groupText takes group 0 as the whole match, so 0 has to be turned away here or it would
    // return the match's text.
    if (j < 1) {
        if (position) *position = -1;
        return {};
    }
    return groupText(i, j, position);
}

std::string RegexObject::groupText(int i, int group, int* position) const {
    if (position) *position = -1;
    const regex::MatchList& matches = result_.matches();
    // The test for i < 1 matters for 0, which would pass the size comparison and then wrap to a
    // huge index at i - 1.
    if (i < 1 || static_cast<std::size_t>(i) > matches.size() ||
        static_cast<std::size_t>(group) > matches.groupCount()) {
        return {};
    }
    const auto m = static_cast<std::size_t>(i - 1);
    const auto [first, last] = matches.group(m, static_cast<std::size_t>(group));
    const std::string text = first == regex::kUnset ? std::string() : result_.text(m, first, last);
    // An empty text is found right where the lookup starts, so an empty or unset group reports the
    // match's start, not -1.
    if (position) {
        // The component reports character indexes; the byte offset is that of the
        // first occurrence of the text from the match's start on.
        const std::size_t at = result_.bytes().find(text, result_.byteOffset(m, matches.group(m, 0).first));
        *position = at == std::string::npos ? -1 : clampToInt(at);
    }
    return text;
}
