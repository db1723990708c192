#include "core/regex_translate.h"

#include "core/regex_case_fold.h"

#include <algorithm>
#include <bitset>
#include <vector>

namespace regex {
namespace {

// A set of UTF-16 code units. Subjects reach Boost one code unit per wide character,
// so a class never needs more than these.
using UnitSet = std::bitset<0x10000>;

void addRange(UnitSet& set, char16_t first, char16_t last) {
    for (char32_t c = first; c <= last; ++c) set.set(c);
}

UnitSet digitUnits() {
    UnitSet set;
    addRange(set, u'0', u'9');
    return set;
}

// The documented set of the scripting engines: space, \f, \n, \r, \t, \v (no other
// Unicode spaces).
UnitSet spaceUnits() {
    UnitSet set;
    addRange(set, u'\t', u'\r');
    set.set(u' ');
    return set;
}

// \w is ASCII only in the scripting engines, whatever the locale.
UnitSet wordUnits() {
    UnitSet set;
    addRange(set, u'a', u'z');
    addRange(set, u'A', u'Z');
    addRange(set, u'0', u'9');
    set.set(u'_');
    return set;
}

// Adds every unit that folds like a member: first the canonical forms met, then every
// unit of those forms.
void closeUnderCase(UnitSet& set) {
    const auto pairs = caseFoldPairs();
    UnitSet canonicals;
    for (const CaseFoldPair& p : pairs) {
        if (set.test(p.character) || set.test(p.canonical)) canonicals.set(p.canonical);
    }
    for (const CaseFoldPair& p : pairs) {
        if (canonicals.test(p.canonical)) set.set(p.character).set(p.canonical);
    }
}

// The units that fold like c, in ascending order (nearly always one or two).
std::vector<char16_t> caseVariants(char16_t c) {
    const char16_t canonical = canonicalCase(c);
    std::vector<char16_t> variants{canonical};
    for (const CaseFoldPair& p : caseFoldPairs()) {
        if (p.canonical == canonical) variants.push_back(p.character);
    }
    std::sort(variants.begin(), variants.end());
    return variants;
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// One code unit as Boost reads it literally anywhere, in a class or outside.
void appendUnit(std::string& out, char16_t c) {
    if (isAsciiLetter(c) || isDigit(c)) {
        out.push_back(static_cast<char>(c));
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x{";
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const int digit = (c >> shift) & 0xF;
        if (digit == 0 && !started && shift > 0) continue;
        started = true;
        out.push_back(kHex[digit]);
    }
    out.push_back('}');
}

// A set as one atom: a lone unit, or a bracket class of ranges.
void appendSet(std::string& out, const UnitSet& set) {
    const std::size_t members = set.count();
    if (members == 0) {
        out += "[^\\x{0}-\\x{ffff}]";  // matches nothing, like "[]"
        return;
    }
    std::string ranges;
    char16_t only = 0;
    for (char32_t c = 0; c < set.size(); ++c) {
        if (!set.test(c)) continue;
        char32_t last = c;
        while (last + 1 < set.size() && set.test(last + 1)) ++last;
        only = static_cast<char16_t>(c);
        appendUnit(ranges, static_cast<char16_t>(c));
        if (last > c) {
            if (last > c + 1) ranges.push_back('-');
            appendUnit(ranges, static_cast<char16_t>(last));
        }
        c = last;
    }
    if (members == 1) {
        appendUnit(out, only);
    } else {
        out.append("[").append(ranges).append("]");
    }
}

constexpr const char* kWord = "[0-9A-Z_a-z]";

class Translator {
public:
    Translator(std::u16string_view pattern, const TranslateOptions& options) : p_(pattern), options_(options) {}

    std::optional<Translation> run() {
        frames_.push_back(Frame{0, false, 0, {Alternative::at(0)}});
        while (!failed_ && !atEnd()) step();
        if (failed_ || frames_.size() > 1 || highestBackReference_ > captures_) return std::nullopt;
        return Translation{std::move(out_), captures_};
    }

private:
    // What the output ends with, for the quantifier that may follow.
    enum class Last { nothing, atom, assertion, quantifier };

    // The last term of an alternative, as far as loops over empty texts need it.
    struct Term {
        std::size_t start = 0;      // in out_
        bool atomNullable = false;  // whether the atom can match the empty text
        bool quantified = false;
        long long minCount = 1;
        std::size_t quantifierStart = 0;  // in out_, when quantified
        long long maxCount = 1;
        bool unbounded = false;
        bool lazy = false;
        std::optional<std::string> nonEmpty;  // a group's form that cannot match empty
        bool nullable() const { return atomNullable || (quantified && minCount == 0); }
    };

    struct Alternative {
        std::size_t start = 0;  // in out_
        int terms = 0;
        bool earlierNullable = true;  // every term before the last can match empty
        Term last;
        bool nullable() const { return terms == 0 || (earlierNullable && last.nullable()); }
        static Alternative at(std::size_t start) {
            Alternative alternative;
            alternative.start = start;
            return alternative;
        }
    };

    // An open group (the pattern itself at the bottom).
    struct Frame {
        int capture = 0;  // 0 for none
        bool lookahead = false;
        std::size_t start = 0;  // of the group's text in out_
        std::vector<Alternative> alternatives;
    };

    bool atEnd() const { return pos_ >= p_.size(); }
    // NUL past the end; callers compare with other characters only.
    char16_t peek(std::size_t ahead = 0) const { return pos_ + ahead < p_.size() ? p_[pos_ + ahead] : u'\0'; }
    bool hasAhead(std::size_t ahead) const { return pos_ + ahead < p_.size(); }

    void fail() { failed_ = true; }

    void step() {
        const char16_t c = peek();
        switch (c) {
        case u'|':
            ++pos_;
            out_.push_back('|');
            frames_.back().alternatives.push_back(Alternative::at(out_.size()));
            last_ = Last::nothing;
            return;
        case u'(': openGroup(); return;
        case u')': closeGroup(); return;
        case u'^':
            ++pos_;
            assertion(options_.multiLine ? "(?<![^\\x{a}\\x{d}])" : "\\A");
            return;
        case u'$':
            ++pos_;
            assertion(options_.multiLine ? "(?![^\\x{a}\\x{d}])" : "\\z");
            return;
        case u'.': {
            ++pos_;
            UnitSet set;
            set.set(u'\n');
            atomSet(set, true);
            return;
        }
        case u'[': parseClass(); return;
        case u'\\': parseEscape(); return;
        case u'*':
        case u'+':
        case u'?': quantifier(); return;
        case u'{':
            if (bracedQuantifierLength() > 0) {
                quantifier();
                return;
            }
            break;
        default: break;
        }
        ++pos_;
        literal(c);
    }

    // Records a term that starts at `start` in out_ and runs to its end.
    void addTerm(std::size_t start, bool nullable, Last kind, std::optional<std::string> nonEmpty = std::nullopt) {
        Alternative& alternative = frames_.back().alternatives.back();
        alternative.earlierNullable =
            alternative.terms == 0 || (alternative.earlierNullable && alternative.last.nullable());
        ++alternative.terms;
        alternative.last = Term{};
        alternative.last.start = start;
        alternative.last.atomNullable = nullable;
        alternative.last.nonEmpty = std::move(nonEmpty);
        last_ = kind;
    }

    void atom(std::string_view text, bool nullable = false) {
        const std::size_t start = out_.size();
        out_ += text;
        addTerm(start, nullable, Last::atom);
    }

    void assertion(std::string_view text) {
        const std::size_t start = out_.size();
        out_ += text;
        addTerm(start, true, Last::assertion);
    }

    void literal(char16_t c) {
        const std::size_t start = out_.size();
        const std::vector<char16_t> variants = options_.ignoreCase ? caseVariants(c) : std::vector<char16_t>{c};
        if (variants.size() == 1) {
            appendUnit(out_, c);
        } else {
            out_.push_back('[');
            for (char16_t v : variants) appendUnit(out_, v);
            out_.push_back(']');
        }
        addTerm(start, false, Last::atom);
    }

    // A class as written: folded when case is ignored, then negated if asked.
    void atomSet(UnitSet set, bool negated) {
        const std::size_t start = out_.size();
        if (options_.ignoreCase) closeUnderCase(set);
        if (negated) set.flip();
        appendSet(out_, set);
        addTerm(start, false, Last::atom);
    }

    void openGroup() {
        ++pos_;
        if (static_cast<int>(frames_.size()) > kMaxNesting) return fail();
        Frame frame;
        frame.start = out_.size();
        if (peek() == u'?') {
            // "(?:", and the look-aheads "(?=" and "(?!"; no other extension exists.
            const char16_t kind = peek(1);
            if (kind != u':' && kind != u'=' && kind != u'!') return fail();
            frame.lookahead = kind != u':';
            out_.append("(?").push_back(static_cast<char>(kind));
            pos_ += 2;
        } else {
            frame.capture = ++captures_;
            out_.push_back('(');
        }
        frame.alternatives.push_back(Alternative::at(out_.size()));
        frames_.push_back(std::move(frame));
        last_ = Last::nothing;
    }

    void closeGroup() {
        ++pos_;
        if (frames_.size() < 2) return fail();
        std::optional<std::string> nonEmpty = nonEmptyForm(frames_.back());
        const Frame group = std::move(frames_.back());
        frames_.pop_back();
        if (group.capture > 0) {
            if (closed_.size() <= static_cast<std::size_t>(group.capture)) closed_.resize(group.capture + 1u, false);
            closed_[static_cast<std::size_t>(group.capture)] = true;
        }
        out_.push_back(')');
        // A look-ahead matches no text, so there is nothing to repeat.
        if (group.lookahead) return addTerm(group.start, true, Last::assertion);
        bool nullable = false;
        for (const Alternative& alternative : group.alternatives) nullable = nullable || alternative.nullable();
        addTerm(group.start, nullable, Last::atom, nullable ? std::move(nonEmpty) : std::nullopt);
    }

    // In ECMAScript a loop's round that matches the empty text fails (once the
    // minimum count is reached), so a loop over a group that can match empty takes
    // the group's non-empty matches only; Boost would take the empty round and keep
    // its groups. The form of an open group whose matches are those of the group
    // that are not empty, in the same order, where the group is simple enough for
    // one: each alternative empty, unable to match empty, or one repeat from zero of
    // an atom that cannot; nothing otherwise.
    std::optional<std::string> nonEmptyForm(const Frame& group) const {
        std::string form = out_.substr(group.start, group.alternatives.front().start - group.start);
        for (std::size_t i = 0; i < group.alternatives.size(); ++i) {
            const Alternative& alternative = group.alternatives[i];
            const std::size_t end =
                i + 1 < group.alternatives.size() ? group.alternatives[i + 1].start - 1 : out_.size();
            if (i > 0) form.push_back('|');
            const Term& term = alternative.last;
            if (!alternative.nullable()) {
                form += out_.substr(alternative.start, end - alternative.start);
            } else if (alternative.terms == 0 ||
                       (alternative.terms == 1 && term.quantified && term.maxCount == 0 && !term.unbounded)) {
                form += "(?!)";
            } else if (alternative.terms == 1 && term.quantified && !term.atomNullable) {
                form += out_.substr(alternative.start, term.quantifierStart - alternative.start);
                form += quantifierText(std::max<long long>(term.minCount, 1), term.maxCount, term.unbounded, term.lazy);
            } else {
                return std::nullopt;
            }
        }
        return form + ")";
    }

    static std::string quantifierText(long long minCount, long long maxCount, bool unbounded, bool lazy) {
        std::string text;
        if (minCount == 0 && unbounded) {
            text = "*";
        } else if (minCount == 1 && unbounded) {
            text = "+";
        } else if (minCount == 0 && maxCount == 1) {
            text = "?";
        } else {
            text.append("{").append(std::to_string(minCount));
            if (unbounded) {
                text.append(",");
            } else if (maxCount != minCount) {
                text.append(",").append(std::to_string(maxCount));
            }
            text.append("}");
        }
        if (lazy) text.push_back('?');
        return text;
    }

    // Length of "{n}", "{n,}" or "{n,m}" at the current position, or 0 when the brace
    // there is a plain character (the engines read such a brace literally).
    std::size_t bracedQuantifierLength() const {
        std::size_t i = pos_ + 1;
        const std::size_t firstDigit = i;
        while (i < p_.size() && isDigit(p_[i])) ++i;
        if (i == firstDigit) return 0;
        if (i < p_.size() && p_[i] == u',') {
            ++i;
            while (i < p_.size() && isDigit(p_[i])) ++i;
        }
        if (i >= p_.size() || p_[i] != u'}') return 0;
        return i + 1 - pos_;
    }

    long long parseCount() {
        long long value = 0;
        while (!atEnd() && isDigit(peek())) {
            value = value * 10 + (peek() - u'0');
            if (value > kMaxRepeatCount) value = kMaxRepeatCount + 1;
            ++pos_;
        }
        return value;
    }

    void quantifier() {
        if (last_ != Last::atom) return fail();  // nothing to repeat, or a repeat repeated
        const char16_t c = peek();
        ++pos_;
        long long minCount = 0;
        long long maxCount = 1;
        bool unbounded = c != u'?';
        if (c == u'+') minCount = 1;
        if (c == u'{') {
            minCount = parseCount();
            maxCount = minCount;
            unbounded = false;
            if (peek() == u',') {
                ++pos_;
                unbounded = !isDigit(peek());
                if (!unbounded) maxCount = parseCount();
            }
            ++pos_;  // the closing brace
            if (minCount > kMaxRepeatCount || maxCount > kMaxRepeatCount || (!unbounded && maxCount < minCount)) {
                return fail();
            }
        }
        const bool lazy = !atEnd() && peek() == u'?';
        if (lazy) ++pos_;

        Term& term = frames_.back().alternatives.back().last;
        if (minCount == 0 && term.atomNullable && term.nonEmpty) {
            out_.replace(term.start, std::string::npos, *term.nonEmpty);
        }
        term.quantified = true;
        term.minCount = minCount;
        term.maxCount = maxCount;
        term.unbounded = unbounded;
        term.lazy = lazy;
        term.quantifierStart = out_.size();
        out_ += quantifierText(minCount, maxCount, unbounded, lazy);
        last_ = Last::quantifier;
    }

    // After the backslash: the character of a character escape (\n, \x41, \u5F15,
    // \cJ, an escaped metacharacter ...). Leaves pos_ after the escape.
    char16_t parseCharacterEscape() {
        const char16_t c = peek();
        ++pos_;
        switch (c) {
        case u'f': return u'\f';
        case u'n': return u'\n';
        case u'r': return u'\r';
        case u't': return u'\t';
        case u'v': return u'\v';
        case u'0': return u'\0';
        case u'c':
            if (!atEnd() && isAsciiLetter(peek())) return static_cast<char16_t>(p_[pos_++] % 32);
            // "\c" without a letter is a backslash; the "c" is read again as itself.
            --pos_;
            return u'\\';
        case u'x': return parseHexDigits(2, c);
        case u'u': return parseHexDigits(4, c);
        default: return c;
        }
    }

    // \xhh or \uhhhh; with too few hex digits the letter stands for itself.
    char16_t parseHexDigits(std::size_t count, char16_t letter) {
        char32_t value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const int digit = hexValue(peek(i));
            if (digit < 0) return letter;
            value = value * 16 + static_cast<char32_t>(digit);
        }
        pos_ += count;
        return static_cast<char16_t>(value);
    }

    // \d \D \s \S \w \W as a set and whether it is negated, or nothing for any other.
    static std::optional<std::pair<UnitSet, bool>> classEscape(char16_t letter) {
        switch (letter) {
        case u'd': return std::pair{digitUnits(), false};
        case u'D': return std::pair{digitUnits(), true};
        case u's': return std::pair{spaceUnits(), false};
        case u'S': return std::pair{spaceUnits(), true};
        case u'w': return std::pair{wordUnits(), false};
        case u'W': return std::pair{wordUnits(), true};
        default: return std::nullopt;
        }
    }

    // Octal escapes: \0 followed by a digit.
    bool octalAhead() const { return peek() == u'0' && isDigit(peek(1)); }

    void parseEscape() {
        ++pos_;
        if (atEnd() || octalAhead()) return fail();
        const char16_t c = peek();
        if (c == u'b' || c == u'B') {
            ++pos_;
            const std::string word = kWord;
            // \b and \B over ASCII word characters, which is what the engines count.
            assertion(c == u'b' ? "(?:(?<=" + word + ")(?!" + word + ")|(?<!" + word + ")(?=" + word + "))"
                                : "(?:(?<=" + word + ")(?=" + word + ")|(?<!" + word + ")(?!" + word + "))");
            return;
        }
        if (c >= u'1' && c <= u'9') return backReference();
        if (const auto cls = classEscape(c)) {
            ++pos_;
            atomSet(cls->first, cls->second);
            return;
        }
        literal(parseCharacterEscape());
    }

    // \n: the text group n took, compared with the case rule of the search. A group
    // that took no part, or is not closed yet (a reference to a later group, or from
    // inside the group itself), matches the empty text, as in ECMAScript.
    void backReference() {
        long long group = 0;
        while (!atEnd() && isDigit(peek())) {
            group = std::min(group * 10 + (peek() - u'0'), kMaxRepeatCount);
            ++pos_;
        }
        highestBackReference_ = std::max(highestBackReference_, group);
        const auto n = static_cast<std::size_t>(group);
        if (n >= closed_.size() || !closed_[n]) {
            atom("(?:)", true);
            return;
        }
        const std::string index = std::to_string(group);
        const std::string reference = "\\g{" + index + "}";
        atom("(?:(?(" + index + ")" + (options_.ignoreCase ? "(?i:" + reference + ")" : reference) + "|))", true);
    }

    // One member of a bracket class: a character, or a whole set for \d and the like.
    struct ClassAtom {
        char16_t character = 0;
        std::optional<std::pair<UnitSet, bool>> set;
    };

    std::optional<ClassAtom> parseClassAtom() {
        const char16_t c = peek();
        ++pos_;
        if (c != u'\\') return ClassAtom{c, std::nullopt};
        if (atEnd()) return std::nullopt;
        // A back-reference means nothing in a class, nor does an octal escape.
        if ((peek() >= u'1' && peek() <= u'9') || octalAhead()) return std::nullopt;
        if (peek() == u'b') {
            ++pos_;
            return ClassAtom{u'\b', std::nullopt};
        }
        if (auto cls = classEscape(peek())) {
            ++pos_;
            return ClassAtom{0, std::move(cls)};
        }
        return ClassAtom{parseCharacterEscape(), std::nullopt};
    }

    static void addAtom(UnitSet& members, const ClassAtom& atom) {
        if (!atom.set) {
            members.set(atom.character);
        } else {
            members |= atom.set->second ? ~atom.set->first : atom.set->first;
        }
    }

    void parseClass() {
        ++pos_;
        bool negated = false;
        if (peek() == u'^') {
            negated = true;
            ++pos_;
        }
        UnitSet members;
        for (;;) {
            if (atEnd()) return fail();
            if (peek() == u']') {
                ++pos_;
                break;
            }
            const std::optional<ClassAtom> first = parseClassAtom();
            if (!first) return fail();
            const bool range = !atEnd() && peek() == u'-' && hasAhead(1) && peek(1) != u']';
            if (!range) {
                addAtom(members, *first);
                continue;
            }
            ++pos_;
            const std::optional<ClassAtom> last = parseClassAtom();
            if (!last) return fail();
            if (first->set || last->set) {
                // A range with a class escape at either end is read as its three parts.
                addAtom(members, *first);
                members.set(u'-');
                addAtom(members, *last);
                continue;
            }
            if (first->character > last->character) return fail();
            addRange(members, first->character, last->character);
        }
        atomSet(members, negated);
    }

    std::u16string_view p_;
    TranslateOptions options_;
    std::size_t pos_ = 0;
    bool failed_ = false;
    std::string out_;
    Last last_ = Last::nothing;
    int captures_ = 0;
    long long highestBackReference_ = 0;
    std::vector<Frame> frames_;
    std::vector<bool> closed_;  // by group number
};

}  // namespace

std::optional<Translation> translatePattern(std::u16string_view pattern, const TranslateOptions& options) {
    return Translator(pattern, options).run();
}

}  // namespace regex
