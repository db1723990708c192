#pragma once
// Patterns made of literal texts joined by lazy "any but line feed" runs,
// L0(.*?)L1.*?L2 ... Lk (the shape of the record file's patterns; a run may be a
// capturing group or not), are searched by a literal scan instead of the general
// engine: the first occurrence of each text, without crossing a line feed, gives the
// same match as a backtracking search at a small fraction of its cost. The scan
// works over UTF-16 text or over bytes that are ASCII characters.

#include "core/regex_match_list.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace regex {

struct DelimitedPlan {
    std::vector<std::u16string> literals;  // k + 1 texts, case-folded when ignoreCase
    std::vector<int> runCaptures;          // k runs: the group each one is, 0 for none
    bool ignoreCase = false;
};

// The plan of a pattern of that shape, or nothing for any other.
std::optional<DelimitedPlan> delimitedPlanOf(std::u16string_view pattern, bool ignoreCase);

template <typename Char>
class DelimitedMatcher {
public:
    explicit DelimitedMatcher(const DelimitedPlan& plan);

    // The leftmost match that starts at or after `from`, the one a backtracking search
    // finds first there. Fills `slots` with the start and end of the match, then of
    // each group.
    bool find(std::basic_string_view<Char> subject, std::size_t from, std::vector<Position>& slots);

private:
    // The result of scanning for literal k from some position: found at `at`, or
    // stopped by a line feed (or the end) at `at`.
    struct Scan {
        std::size_t from = 1;
        std::size_t at = 0;
        bool found = false;
    };
    // The characters that can start a literal: its first character in every case.
    using LeadCharacters = std::array<char16_t, 3>;

    static char16_t unit(Char c) { return static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(c)); }
    bool isLead(std::size_t k, char16_t c) const {
        const LeadCharacters& lead = leads_[k];
        return c == lead[0] || c == lead[1] || c == lead[2];
    }
    bool literalAt(std::size_t k, std::size_t at) const;
    std::size_t nextStart(std::size_t from) const;
    std::size_t nextLead(std::size_t k, std::size_t from) const;
    const Scan& scanFor(std::size_t k, std::size_t from);

    const DelimitedPlan& plan_;
    std::size_t captureCount_;
    std::vector<LeadCharacters> leads_;
    std::basic_string_view<Char> subject_;
    std::vector<Scan> scans_;
};

extern template class DelimitedMatcher<char>;
extern template class DelimitedMatcher<char16_t>;

}  // namespace regex
