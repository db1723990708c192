/*
 * Turns the UTF-16 text of a pattern into a syntax tree by recursive descent: a disjunction is
 * split into alternatives, those into terms, a term into an atom and its quantifier, and a group
 * goes back to the disjunction one level deeper. The methods share one cursor, pos_, and append to
 * one tree, so children are stored before their parents and are referred to by index. A refusal
 * sets failed_ and yields -1, and callers test for it before they use an index.
 */
#include "core/regex_syntax.h"

#include <utility>

namespace regex {
namespace {

// Gives -1 for anything that is no hex digit, including the NUL that peek() returns past the end,
// so an escape cut short by the end of the pattern needs no check of its own.
int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// A class escape (\d \D \s \S \w \W) as a set, or nothing for any other letter.
std::optional<ClassSyntax> classEscape(char16_t letter) {
    switch (letter) {
    case u'd': return ClassSyntax{CharClass::digits(), false};
    case u'D': return ClassSyntax{CharClass::digits(), true};
    case u's': return ClassSyntax{CharClass::spaces(), false};
    case u'S': return ClassSyntax{CharClass::spaces(), true};
    case u'w': return ClassSyntax{CharClass::wordCharacters(), false};
    case u'W': return ClassSyntax{CharClass::wordCharacters(), true};
    default: return std::nullopt;
    }
}

// Serves one pattern only, because run() moves the tree out and pos_ is never reset. It keeps a
// view, so the pattern's text must outlive it.
class Parser {
public:
    explicit Parser(std::u16string_view pattern) : p_(pattern) {}

    std::optional<SyntaxTree> run() {
        const int root = parseDisjunction(0);
        // A stray ")" stops the top level before the end of the pattern.
        if (failed_ || pos_ != p_.size()) return std::nullopt;
        tree_.root = root;
        return std::move(tree_);
    }

private:
    bool atEnd() const { return pos_ >= p_.size(); }
    // NUL past the end; the callers compare with other characters only, or check
    // hasAhead first.
    char16_t peek(size_t ahead = 0) const { return pos_ + ahead < p_.size() ? p_[pos_ + ahead] : u'\0'; }
    bool hasAhead(size_t ahead) const { return pos_ + ahead < p_.size(); }

    // Returns -1 so that a parse method can record the failure and leave in one statement. The
    // position is not restored; the loops stop because they test failed_.
    int fail() {
        failed_ = true;
        return -1;
    }

    int addNode(Node node) {
        tree_.nodes.push_back(std::move(node));
        return static_cast<int>(tree_.nodes.size() - 1);
    }

    int addSimple(NodeKind kind) {
        Node n;
        n.kind = kind;
        return addNode(std::move(n));
    }

    int addLiteral(char16_t c) {
        Node n;
        n.kind = NodeKind::literal;
        n.literal = c;
        return addNode(std::move(n));
    }

    int addClass(ClassSyntax written) {
        tree_.classes.push_back(std::move(written));
        Node n;
        n.kind = NodeKind::charClass;
        n.classIndex = static_cast<int>(tree_.classes.size() - 1);
        return addNode(std::move(n));
    }

    // The pattern itself is depth 0 and each group adds one, so kMaxNesting open groups are
    // accepted and one more is refused, which bounds the recursion.
    int parseDisjunction(int depth) {
        if (depth > kMaxNesting) return fail();
        std::vector<int> alternatives{parseAlternative(depth)};
        while (!failed_ && !atEnd() && peek() == u'|') {
            ++pos_;
            alternatives.push_back(parseAlternative(depth));
        }
        if (failed_) return -1;
        // A lone alternative needs no alternation node around it, so "ab" comes back as its concat
        // node.
        if (alternatives.size() == 1) return alternatives.front();
        Node n;
        n.kind = NodeKind::alternation;
        n.children = std::move(alternatives);
        return addNode(std::move(n));
    }

    // Stops before "|" or ")" and leaves it for the caller to consume. An alternative without
    // terms still gets a node: "a|" becomes an alternation of a literal and an empty node.
    int parseAlternative(int depth) {
        std::vector<int> terms;
        while (!failed_ && !atEnd() && peek() != u'|' && peek() != u')') {
            const int term = parseTerm(depth);
            if (term >= 0) terms.push_back(term);
        }
        if (failed_) return -1;
        if (terms.empty()) return addSimple(NodeKind::empty);
        if (terms.size() == 1) return terms.front();
        Node n;
        n.kind = NodeKind::concat;
        n.children = std::move(terms);
        return addNode(std::move(n));
    }

    int parseTerm(int depth) {
        const std::optional<NodeKind> assertion = assertionAhead();
        if (assertion) {
            // "^" and "$" take one character, "\b" and "\B" two; assertionAhead() only looks and
            // does not move pos_.
            pos_ += (*assertion == NodeKind::lineStart || *assertion == NodeKind::lineEnd) ? 1 : 2;
            // An assertion matches no text, so there is nothing to repeat.
            if (quantifierAhead()) return fail();
            return addSimple(*assertion);
        }
        const int atom = parseAtom(depth);
        if (failed_) return -1;
        if (!quantifierAhead()) return atom;

        Node n;
        n.kind = NodeKind::repeat;
        n.children = {atom};
        parseQuantifier(n.minCount, n.maxCount);
        // kUnbounded is -1, so it has to be ruled out before the comparison, or "a{2,}" would be
        // refused as -1 < 2. "a{3,1}" is refused here.
        if (n.maxCount != kUnbounded && n.maxCount < n.minCount) return fail();
        if (!atEnd() && peek() == u'?') {
            n.greedy = false;
            ++pos_;
        }
        if (quantifierAhead()) return fail();
        return addNode(std::move(n));
    }

    std::optional<NodeKind> assertionAhead() const {
        switch (peek()) {
        case u'^': return NodeKind::lineStart;
        case u'$': return NodeKind::lineEnd;
        case u'\\':
            if (peek(1) == u'b') return NodeKind::wordBoundary;
            if (peek(1) == u'B') return NodeKind::notWordBoundary;
            return std::nullopt;
        default: return std::nullopt;
        }
    }

    // A brace counts only when it is well formed: in "a{2}" it repeats the "a", in "a{x" it is a
    // character of its own.
    bool quantifierAhead() const {
        if (atEnd()) return false;
        const char16_t c = peek();
        return c == u'*' || c == u'+' || c == u'?' || (c == u'{' && bracedQuantifierLength(pos_) > 0);
    }

    // Length of "{n}", "{n,}" or "{n,m}" starting at `at`, or 0 when the brace there
    // is a plain character (the engines read such a brace literally).
    size_t bracedQuantifierLength(size_t at) const {
        size_t i = at + 1;
        const size_t firstDigit = i;
        while (i < p_.size() && isDigit(p_[i])) ++i;
        if (i == firstDigit) return 0;
        if (i < p_.size() && p_[i] == u',') {
            ++i;
            while (i < p_.size() && isDigit(p_[i])) ++i;
        }
        if (i >= p_.size() || p_[i] != u'}') return 0;
        // For "{2,5}" at offset 0, i stops on the closing brace at 4 and the length is 5. "{,5}"
        // has no first digit and gave 0 above.
        return i + 1 - at;
    }

    int parseCount() {
        long long value = 0;
        while (!atEnd() && isDigit(peek())) {
            value = value * 10 + (peek() - u'0');
            // Clamping after each digit keeps value below about ten million, so a digit string of
            // any length neither overflows nor outgrows the int returned.
            if (value > kMaxRepeatCount) value = kMaxRepeatCount;
            ++pos_;
        }
        return static_cast<int>(value);
    }

    // Call only after quantifierAhead() said yes: the braced form is then known to be complete, so
    // the closing brace is skipped untested. "{3}" gives 3 and 3, "{3,}" gives 3 and kUnbounded.
    void parseQuantifier(int& minCount, int& maxCount) {
        const char16_t c = peek();
        ++pos_;
        if (c == u'*') {
            minCount = 0;
            maxCount = kUnbounded;
        } else if (c == u'+') {
            minCount = 1;
            maxCount = kUnbounded;
        } else if (c == u'?') {
            minCount = 0;
            maxCount = 1;
        } else {
            minCount = parseCount();
            maxCount = minCount;
            if (peek() == u',') {
                ++pos_;
                maxCount = isDigit(peek()) ? parseCount() : kUnbounded;
            }
            ++pos_;  // the closing brace
        }
    }

    // "|", ")" and the assertions are dealt with by the callers before this point. A "]" or "}"
    // with nothing open is an ordinary character and falls to the default case.
    int parseAtom(int depth) {
        const char16_t c = peek();
        switch (c) {
        case u'.': ++pos_; return addSimple(NodeKind::anyButNewline);
        case u'(': return parseGroup(depth);
        case u'[': return parseClass();
        case u'\\': return parseAtomEscape();
        case u'*':
        case u'+':
        case u'?': return fail();  // nothing to repeat
        case u'{':
            if (bracedQuantifierLength(pos_) > 0) return fail();
            ++pos_;
            return addLiteral(c);
        default: ++pos_; return addLiteral(c);
        }
    }

    int parseGroup(int depth) {
        ++pos_;
        int captureIndex = 0;
        if (peek() == u'?') {
            // Only "(?:" is supported; look-ahead "(?=" and "(?!" are refused.
            if (peek(1) != u':') return fail();
            pos_ += 2;
        } else {
            // Numbered before the inside is parsed, so captures count by their opening
            // parenthesis: in "((a)b)" the outer group is 1 and the inner one 2.
            captureIndex = ++tree_.captureCount;
        }
        const int inner = parseDisjunction(depth + 1);
        if (failed_) return -1;
        // The inner disjunction stops at ")" or at the end of the pattern; the latter means the
        // group was never closed, as in "(a".
        if (atEnd() || peek() != u')') return fail();
        ++pos_;
        Node n;
        n.kind = NodeKind::group;
        n.captureIndex = captureIndex;
        n.children = {inner};
        return addNode(std::move(n));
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
            // The remainder makes both cases equal: "J" is 74 and "j" is 106, and each leaves 10,
            // the line feed.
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
    char16_t parseHexDigits(size_t count, char16_t letter) {
        char32_t value = 0;
        for (size_t i = 0; i < count; ++i) {
            const int digit = hexValue(peek(i));
            if (digit < 0) return letter;
            value = value * 16 + static_cast<char32_t>(digit);
        }
        // pos_ moves only once all the digits are good. "\x41" gives 4 * 16 + 1 = 65, "A"; "\x4G"
        // gives "x", and "4G" is then read as ordinary characters.
        pos_ += count;
        return static_cast<char16_t>(value);
    }

    // Back-references and octal escapes: \1 ... \9, and \0 followed by a digit.
    bool backReferenceAhead() const {
        const char16_t c = peek();
        return (c >= u'1' && c <= u'9') || (c == u'0' && isDigit(peek(1)));
    }

    int parseAtomEscape() {
        ++pos_;
        if (atEnd()) return fail();
        if (backReferenceAhead()) return fail();
        // Has to come before parseCharacterEscape(), whose default case would turn "\d" into a
        // plain "d".
        if (std::optional<ClassSyntax> cls = classEscape(peek())) {
            ++pos_;
            return addClass(std::move(*cls));
        }
        return addLiteral(parseCharacterEscape());
    }

    // One member of a bracket class: a character, or a whole set for \d and the like.
    struct ClassAtom {
        // Meaningful only while set is empty; a class escape leaves it 0.
        char16_t character = 0;
        std::optional<ClassSyntax> set;
    };

    // Returns nothing for a refused member and leaves failed_ alone; parseClass() turns that into
    // the failure. The caller makes sure that a character is left.
    std::optional<ClassAtom> parseClassAtom() {
        const char16_t c = peek();
        ++pos_;
        if (c != u'\\') return ClassAtom{c, std::nullopt};
        if (atEnd()) return std::nullopt;
        if (backReferenceAhead()) return std::nullopt;
        // Inside brackets "\b" is the backspace character, not a word boundary. "\B" has no
        // meaning of its own here and ends up as the letter "B".
        if (peek() == u'b') {
            ++pos_;
            return ClassAtom{u'\b', std::nullopt};
        }
        if (std::optional<ClassSyntax> cls = classEscape(peek())) {
            ++pos_;
            return ClassAtom{0, std::move(cls)};
        }
        return ClassAtom{parseCharacterEscape(), std::nullopt};
    }

    static void addAtom(CharClass& members, const ClassAtom& atom) {
        if (!atom.set) {
            members.add(atom.character);
        } else if (atom.set->negated) {
            // The negated flag of the class under construction covers it as a whole, so a negated
            // member such as the \D in "[\D5]" must be added as its complement.
            members.add(atom.set->members.complement());
        } else {
            members.add(atom.set->members);
        }
    }

    // A "]" closes the class even as its first character, so "[]" has no members and "[^]" is the
    // negation of none.
    int parseClass() {
        ++pos_;
        ClassSyntax written;
        if (peek() == u'^') {
            written.negated = true;
            ++pos_;
        }
        for (;;) {
            if (atEnd()) return fail();
            if (peek() == u']') {
                ++pos_;
                break;
            }
            const std::optional<ClassAtom> first = parseClassAtom();
            if (!first) return fail();
            // A "-" makes a range only when another member follows it; in "[a-]" it is read as a
            // member by the next round.
            const bool range = !atEnd() && peek() == u'-' && hasAhead(1) && peek(1) != u']';
            if (!range) {
                addAtom(written.members, *first);
                continue;
            }
            ++pos_;
            const std::optional<ClassAtom> last = parseClassAtom();
            if (!last) return fail();
            // "[\d-z]" therefore holds the digits, "-" and "z".
            if (first->set || last->set) {
                // A range with a class escape at either end is read as its three parts.
                addAtom(written.members, *first);
                written.members.add(u'-');
                addAtom(written.members, *last);
                continue;
            }
            // Equal ends are fine, reversed ones such as "[z-a]" make the pattern invalid.
            if (first->character > last->character) return fail();
            written.members.add(first->character, last->character);
        }
        written.members.seal();
        return addClass(std::move(written));
    }

    std::u16string_view p_;
    size_t pos_ = 0;
    // Never cleared once set, so a failure deep inside a group ends every level above it.
    bool failed_ = false;
    SyntaxTree tree_;
};

}  // namespace

std::optional<SyntaxTree> parsePattern(std::u16string_view pattern) { return Parser(pattern).run(); }

}  // namespace regex
