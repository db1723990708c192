#include "core/regex_delimited.h"

#include "core/regex_case_fold.h"

#include <algorithm>
#include <limits>

namespace regex {
namespace {

// Characters with a meaning of their own somewhere in the syntax. The recogniser
// takes none of them as a literal, even where the syntax would ("]", a "{" that
// starts no count): such patterns are left to the general engine.
bool isSyntax(char16_t c) { return std::u16string_view(u"\\^$.|?*+()[]{}").find(c) != std::u16string_view::npos; }

constexpr std::u16string_view kCapturedRun = u"(.*?)";
constexpr std::u16string_view kBareRun = u".*?";

}  // namespace

// Literals and lazy "any but line feed" runs in turn, written exactly "(.*?)" or
// ".*?", starting and ending with a literal; nothing else.
std::optional<DelimitedPlan> delimitedPlanOf(std::u16string_view pattern, bool ignoreCase) {
    DelimitedPlan plan;
    plan.ignoreCase = ignoreCase;
    plan.literals.emplace_back();
    int groups = 0;
    while (!pattern.empty()) {
        const char16_t c = pattern.front();
        if (!isSyntax(c)) {
            plan.literals.back().push_back(ignoreCase ? canonicalCase(c) : c);
            pattern.remove_prefix(1);
            continue;
        }
        if (plan.literals.back().empty()) return std::nullopt;
        if (pattern.starts_with(kCapturedRun)) {
            plan.runCaptures.push_back(++groups);
            pattern.remove_prefix(kCapturedRun.size());
        } else if (pattern.starts_with(kBareRun)) {
            plan.runCaptures.push_back(0);
            pattern.remove_prefix(kBareRun.size());
        } else {
            return std::nullopt;
        }
        plan.literals.emplace_back();
    }
    if (plan.literals.back().empty()) return std::nullopt;
    return plan;
}

template <typename Char>
DelimitedMatcher<Char>::DelimitedMatcher(const DelimitedPlan& plan)
    : plan_(plan),
      captureCount_(static_cast<std::size_t>(
          std::count_if(plan.runCaptures.begin(), plan.runCaptures.end(), [](int group) { return group > 0; }))),
      scans_(plan.literals.size()) {
    for (const std::u16string& literal : plan.literals) {
        const char16_t first = literal.front();
        LeadCharacters lead{first, first, first};
        if (plan.ignoreCase) {
            std::size_t n = 1;
            for (const CaseFoldPair& p : caseFoldPairs()) {
                if (p.canonical == first && n < lead.size()) lead[n++] = p.character;
            }
        }
        leads_.push_back(lead);
    }
}

template <typename Char>
bool DelimitedMatcher<Char>::literalAt(std::size_t k, std::size_t at) const {
    const std::u16string& literal = plan_.literals[k];
    if (subject_.size() - at < literal.size()) return false;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        const char16_t c = unit(subject_[at + i]);
        if ((plan_.ignoreCase ? canonicalCase(c) : c) != literal[i]) return false;
    }
    return true;
}

// The first place at or after `from` where the leading literal occurs (lines do not
// matter before the first group).
template <typename Char>
std::size_t DelimitedMatcher<Char>::nextStart(std::size_t from) const {
    for (std::size_t at = from; at < subject_.size(); ++at) {
        if (isLead(0, unit(subject_[at])) && literalAt(0, at)) return at;
    }
    return subject_.size();
}

// Where literal k first occurs at or after `from`, with no line feed before it. Each
// later attempt asks from a position no smaller than the last one, so a scan that
// covered `from` is reused: no part of the subject is scanned twice for one literal.
template <typename Char>
const typename DelimitedMatcher<Char>::Scan& DelimitedMatcher<Char>::scanFor(std::size_t k, std::size_t from) {
    Scan& scan = scans_[k];
    if (scan.from <= from && from <= scan.at) return scan;
    const std::size_t n = subject_.size();
    for (std::size_t at = from;;) {
        const std::size_t lead = nextLead(k, at);
        // A line feed before the next candidate ends the run (looked for up to the
        // candidate only, which keeps the scan linear); a literal that starts with a
        // line feed has it as its candidate.
        const std::size_t lineFeed = subject_.substr(at, lead - at).find(static_cast<Char>(u'\n'));
        if (lineFeed != std::basic_string_view<Char>::npos) {
            scan = {from, at + lineFeed, false};
            return scan;
        }
        if (lead >= n) {
            scan = {from, n, false};
            return scan;
        }
        if (literalAt(k, lead)) {
            scan = {from, lead, true};
            return scan;
        }
        at = lead + 1;
    }
}

// The next position at or after `from` holding a first character of literal k, or
// the end. A literal that starts with a character of one case only (the record
// file's "@") is found with a plain search.
template <typename Char>
std::size_t DelimitedMatcher<Char>::nextLead(std::size_t k, std::size_t from) const {
    const LeadCharacters& lead = leads_[k];
    if (lead[0] == lead[1] && lead[0] == lead[2]) {
        if (lead[0] > std::numeric_limits<std::make_unsigned_t<Char>>::max()) return subject_.size();
        return std::min(subject_.find(static_cast<Char>(lead[0]), from), subject_.size());
    }
    while (from < subject_.size() && !isLead(k, unit(subject_[from]))) ++from;
    return from;
}

template <typename Char>
bool DelimitedMatcher<Char>::find(std::basic_string_view<Char> subject, std::size_t from,
                                  std::vector<Position>& slots) {
    if (subject.size() > kMaxSubjectLength || from > subject.size()) return false;
    subject_ = subject;
    for (Scan& scan : scans_) scan = Scan{};
    const std::size_t runs = plan_.runCaptures.size();
    slots.assign(2 * (captureCount_ + 1), kUnset);
    for (std::size_t start = nextStart(from); start < subject.size(); start = nextStart(start + 1)) {
        std::size_t position = start + plan_.literals.front().size();
        bool matched = true;
        for (std::size_t k = 1; k <= runs && matched; ++k) {
            const Scan& scan = scanFor(k, position);
            matched = scan.found;
            if (const auto group = static_cast<std::size_t>(plan_.runCaptures[k - 1]); group > 0) {
                slots[2 * group] = static_cast<Position>(position);
                slots[2 * group + 1] = static_cast<Position>(scan.at);
            }
            position = scan.at + plan_.literals[k].size();
        }
        if (matched) {
            slots[0] = static_cast<Position>(start);
            slots[1] = static_cast<Position>(position);
            return true;
        }
    }
    return false;
}

template class DelimitedMatcher<char>;
template class DelimitedMatcher<char16_t>;

}  // namespace regex
