/*
 * Builds the replaced text in one pass from left to right, alternating the untouched stretch
 * before a match with the expanded replacement. replaceMatches relies on the matches being in
 * ascending order without overlap, since each stretch runs from the previous match's end to the
 * next one's start. References are expanded from the original subject, so text already replaced
 * does not affect $` or $'.
 */
#include "core/regex_replace.h"

namespace regex {
namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

void appendSpan(std::u16string& out, std::u16string_view subject, Position first, Position last) {
    if (first == kUnset || last == kUnset) return;  // a group that took no part is empty
    out.append(subject.substr(first, last - first));
}

// Expands the replacement for match `m`; unknown or out-of-range references stay as
// written.
void appendExpansion(std::u16string& out, std::u16string_view subject, const MatchList& matches, std::size_t m,
                     std::u16string_view replacement) {
    const std::size_t groups = matches.groupCount();
    const auto [start, end] = matches.group(m, 0);
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const char16_t c = replacement[i];
        // A dollar sign at the very end has nothing to refer to and is copied like ordinary text.
        if (c != u'$' || i + 1 >= replacement.size()) {
            out.push_back(c);
            continue;
        }
        const char16_t next = replacement[i + 1];
        if (next == u'$') {
            out.push_back(u'$');
            ++i;
        } else if (next == u'&') {
            appendSpan(out, subject, start, end);
            ++i;
        } else if (next == u'`') {
            appendSpan(out, subject, 0, start);
            ++i;
        } else if (next == u'\'') {
            appendSpan(out, subject, end, static_cast<Position>(subject.size()));
            ++i;
        } else if (isDigit(next)) {
            // Two digits when they name a group, else one digit when it does.
            std::size_t group = next - u'0';
            std::size_t length = 1;
            // With 3 groups, $12 is group 1 followed by a literal 2; with 12 groups it is group
            // 12. $01 also names group 1, using both digits.
            if (i + 2 < replacement.size() && isDigit(replacement[i + 2])) {
                const std::size_t twoDigits = group * 10 + (replacement[i + 2] - u'0');
                if (twoDigits >= 1 && twoDigits <= groups) {
                    group = twoDigits;
                    length = 2;
                }
            }
            if (group >= 1 && group <= groups) {
                const auto [first, last] = matches.group(m, group);
                appendSpan(out, subject, first, last);
                // Skips the digits only; the loop's own increment accounts for the dollar sign.
                i += length;
            } else {
                // Only the dollar sign is written here; the digit follows on the next pass, so $0
                // stays $0.
                out.push_back(c);
            }
        } else {
            out.push_back(c);
        }
    }
}

}  // namespace

std::u16string replaceMatches(std::u16string_view subject, const MatchList& matches, std::u16string_view replacement) {
    std::u16string out;
    Position copied = 0;
    for (std::size_t m = 0; m < matches.size(); ++m) {
        const auto [start, end] = matches.group(m, 0);
        appendSpan(out, subject, copied, start);
        appendExpansion(out, subject, matches, m, replacement);
        copied = end;
    }
    // Adds the tail after the last match; without matches this is the whole subject.
    appendSpan(out, subject, copied, static_cast<Position>(subject.size()));
    return out;
}

}  // namespace regex
