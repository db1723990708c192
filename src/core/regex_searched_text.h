#pragma once
// A subject given as ANSI bytes, searched: the matches, and the texts they select.
//
// Matching works on UTF-16, so the bytes are normally widened whole. Patterns of the
// record file's shape (literal texts and lazy groups, no line feed in the texts) are
// searched one line at a time instead, since no match can span a line: lines of
// ASCII bytes are searched as they are, the others are widened one by one. A large
// file then needs no UTF-16 copy at all, which is most of the cost of loading it.
// Either way match positions count UTF-16 units of the whole subject.

#include "core/ansi_codec.h"
#include "core/regex_search.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace regex {

class SearchedText {
public:
    explicit SearchedText(const AnsiCodec& codec = latin1Codec()) : codec_(&codec) {}
    SearchedText(const Program& program, std::string bytes, const AnsiCodec& codec, bool global);

    const MatchList& matches() const { return matches_; }
    // The bytes of characters [first, last) of match m's subject.
    std::string text(std::size_t m, Position first, Position last) const;
    // The byte offset in the subject of character `index`, which lies in match m's line.
    std::size_t byteOffset(std::size_t m, Position index) const;
    const std::string& bytes() const { return bytes_; }
    // The whole subject in UTF-16, widened on first use when searched by lines.
    const std::u16string& wide() const;

private:
    struct Line {
        std::size_t byteStart;
        std::size_t byteLength;
        Position charStart;
        bool ascii;
    };

    void searchByLine(const DelimitedPlan& plan, bool global);
    std::string_view lineBytes(const Line& line) const {
        return std::string_view(bytes_).substr(line.byteStart, line.byteLength);
    }
    const std::u16string& lineWide(std::size_t lineIndex) const;

    const AnsiCodec* codec_;
    std::string bytes_;
    MatchList matches_;
    bool byLine_ = false;
    // Line search: the first matches, found before any non-ASCII line, sit at the
    // same character and byte positions; the lines of later ones are listed.
    std::size_t asciiPrefixMatches_ = 0;
    std::vector<Line> lines_;
    std::vector<std::uint32_t> lineOfMatch_;  // per match after the first asciiPrefixMatches_
    mutable bool wideReady_ = false;
    mutable std::u16string wide_;
    mutable std::size_t cachedLine_ = SIZE_MAX;
    mutable std::u16string cachedLineWide_;
};

}  // namespace regex
