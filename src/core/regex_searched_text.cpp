#include "core/regex_searched_text.h"

#include "core/regex_delimited.h"

#include <algorithm>

namespace regex {
namespace {

bool isAscii(std::string_view bytes) {
    unsigned char seen = 0;
    for (char c : bytes) seen |= static_cast<unsigned char>(c);  // no early exit: the loop vectorises
    return seen < 0x80;
}

// A line feed byte is a line feed character in every ANSI code page, never part of a
// multi-byte character, so lines can be widened apart.
bool searchableByLine(const Program& program) {
    if (!program.delimited) return false;
    for (const std::u16string& literal : program.delimited->literals) {
        if (literal.find(u'\n') != std::u16string::npos) return false;
    }
    return true;
}

}  // namespace

SearchedText::SearchedText(const Program& program, std::string bytes, const AnsiCodec& codec, bool global)
    : codec_(&codec), bytes_(std::move(bytes)), matches_(program.slotCount()) {
    if (searchableByLine(program)) {
        searchByLine(*program.delimited, global);
    } else {
        matches_ = findMatches(program, wide(), global);
    }
}

void SearchedText::searchByLine(const DelimitedPlan& plan, bool global) {
    byLine_ = true;
    // Room for a match per line (the record file's case) up front, but no more than
    // the shortest match allows: growing the lists copies them, and fresh memory is
    // a large part of the cost here. Reserved room that stays unused costs nothing.
    std::size_t shortestMatch = 0;
    for (const std::u16string& literal : plan.literals) shortestMatch += literal.size();
    const auto lineCount = static_cast<std::size_t>(std::count(bytes_.begin(), bytes_.end(), '\n')) + 1;
    constexpr std::size_t kMostReserved = std::size_t{1} << 20;
    const std::size_t expected = std::min({lineCount, bytes_.size() / shortestMatch + 1, kMostReserved});
    matches_.reserve(expected);

    DelimitedMatcher<char> asciiMatcher(plan);
    DelimitedMatcher<char16_t> wideMatcher(plan);
    std::vector<Position> slots;
    std::u16string lineText;
    std::size_t charStart = 0;
    bool allAsciiSoFar = true;
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(bytes_.find('\n', start), bytes_.size());
        const std::string_view lineView = std::string_view(bytes_).substr(start, end - start);
        const Line line{start, lineView.size(), static_cast<Position>(charStart), isAscii(lineView)};
        if (!line.ascii) lineText = codec_->widen(lineView);
        const std::size_t lineChars = line.ascii ? lineView.size() : lineText.size();
        if (charStart + lineChars > kMaxSubjectLength) break;

        // While every line so far is ASCII, characters and bytes share positions and
        // matches need no line table.
        if (!line.ascii) allAsciiSoFar = false;
        bool lineListed = false;
        for (std::size_t from = 0;;) {
            const bool found = line.ascii ? asciiMatcher.find(lineView, from, slots)
                                          : wideMatcher.find(std::u16string_view(lineText), from, slots);
            if (!found) break;
            from = slots[1];  // matches are never empty
            for (Position& slot : slots) {
                if (slot != kUnset) slot += line.charStart;
            }
            matches_.append(slots);
            if (allAsciiSoFar) {
                ++asciiPrefixMatches_;
            } else {
                if (!lineListed) lines_.push_back(line);
                lineListed = true;
                lineOfMatch_.push_back(static_cast<std::uint32_t>(lines_.size() - 1));
            }
            if (!global) return;
        }
        if (end == bytes_.size()) break;
        charStart += lineChars + 1;
        start = end + 1;
    }
}

const std::u16string& SearchedText::wide() const {
    if (wideReady_) return wide_;
    if (!byLine_) {
        wide_ = codec_->widen(bytes_);
    } else {
        // Line by line, as searched, so that the positions agree.
        for (std::size_t start = 0;;) {
            const std::size_t end = std::min(bytes_.find('\n', start), bytes_.size());
            wide_ += codec_->widen(std::string_view(bytes_).substr(start, end - start));
            if (end == bytes_.size()) break;
            wide_ += u'\n';
            start = end + 1;
        }
    }
    wideReady_ = true;
    return wide_;
}

const std::u16string& SearchedText::lineWide(std::size_t lineIndex) const {
    if (cachedLine_ != lineIndex) {
        cachedLineWide_ = codec_->widen(lineBytes(lines_[lineIndex]));
        cachedLine_ = lineIndex;
    }
    return cachedLineWide_;
}

std::string SearchedText::text(std::size_t m, Position first, Position last) const {
    if (!byLine_) return codec_->narrow(std::u16string_view(wide()).substr(first, last - first));
    if (m < asciiPrefixMatches_) return bytes_.substr(first, last - first);
    const std::size_t lineIndex = lineOfMatch_[m - asciiPrefixMatches_];
    const Line& line = lines_[lineIndex];
    if (line.ascii) return std::string(lineBytes(line).substr(first - line.charStart, last - first));
    return codec_->narrow(std::u16string_view(lineWide(lineIndex)).substr(first - line.charStart, last - first));
}

std::size_t SearchedText::byteOffset(std::size_t m, Position index) const {
    if (!byLine_) return codec_->narrow(std::u16string_view(wide()).substr(0, index)).size();
    if (m < asciiPrefixMatches_) return index;
    const std::size_t lineIndex = lineOfMatch_[m - asciiPrefixMatches_];
    const Line& line = lines_[lineIndex];
    if (line.ascii) return line.byteStart + (index - line.charStart);
    return line.byteStart +
           codec_->narrow(std::u16string_view(lineWide(lineIndex)).substr(0, index - line.charStart)).size();
}

}  // namespace regex
