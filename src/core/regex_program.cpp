/*
 * Turns a pattern into instructions for the matching VM. compilePattern parses the text into a
 * syntax tree, and a Compiler walks that tree depth first, appending to a single instruction list.
 * Branch targets that lie ahead are unknown when a split or jump is emitted, so they are filled in
 * once the code they lead to has a position. The size limit is a sticky flag: emit sets it, the
 * other steps stop on it, and run() then returns nothing. The search shortcuts are worked out
 * last, from the finished code and the tree.
 */
#include "core/regex_program.h"

#include "core/regex_case_fold.h"
#include "core/regex_delimited.h"
#include "core/regex_syntax.h"

#include <algorithm>

namespace regex {
namespace {

constexpr std::size_t kMaxFirstCharacters = 4;

// Good for one run(), which moves the program out; the tree is held by reference and must outlive
// the compiler.
class Compiler {
public:
    Compiler(const SyntaxTree& tree, const CompileOptions& options) : tree_(tree), options_(options) {
        // -1 marks a class that has not been built yet; classIndex() fills the entry on first use.
        classIndexes_.assign(tree.classes.size(), -1);
    }

    std::optional<Program> run() {
        program_.captureCount = tree_.captureCount;
        // Slots 0 and 1 bracket the whole pattern, so group 0 is the match itself.
        emit({Op::save, 0, 0, 0});
        compile(tree_.root);
        emit({Op::save, 0, 0, 1});
        emit({Op::match});
        if (tooLarge_) return std::nullopt;
        const auto slots = static_cast<std::size_t>(program_.slotCount());
        // Dividing keeps the check free of overflow, and the code holds at least the two saves and
        // the match, so the divisor is not zero. With 10000 instructions the quotient is 209: 103
        // groups (208 slots) pass, 104 (210 slots) are refused.
        if (slots > kMaxThreadSlots / program_.code.size()) return std::nullopt;
        program_.firstCharacters = firstCharacters();
        program_.delimited = delimitedPlanOf(tree_, options_.ignoreCase);
        return std::move(program_);
    }

private:
    std::uint32_t here() const { return static_cast<std::uint32_t>(program_.code.size()); }

    // At the limit nothing is added and 0 comes back, which is also the index of the opening save.
    // Callers must therefore test tooLarge_ before patching through the result, or they would
    // overwrite that instruction.
    std::uint32_t emit(Instruction instruction) {
        if (program_.code.size() >= kMaxProgramSize) {
            tooLarge_ = true;
            return 0;
        }
        program_.code.push_back(instruction);
        return here() - 1;
    }

    // The reference dies when the next emit grows the vector, so callers keep indexes and look the
    // instruction up again.
    Instruction& at(std::uint32_t pc) { return program_.code[pc]; }

    void compile(int index) {
        if (tooLarge_) return;
        const Node& node = tree_.nodes[static_cast<std::size_t>(index)];
        switch (node.kind) {
        case NodeKind::empty: break;
        case NodeKind::literal: compileLiteral(node.literal); break;
        case NodeKind::charClass: emit({Op::charClass, 0, 0, classIndex(node.classIndex)}); break;
        case NodeKind::anyButNewline: emit({Op::anyButNewline}); break;
        case NodeKind::lineStart: emit({options_.multiLine ? Op::lineStart : Op::textStart}); break;
        case NodeKind::lineEnd: emit({options_.multiLine ? Op::lineEnd : Op::textEnd}); break;
        case NodeKind::wordBoundary: emit({Op::wordBoundary}); break;
        case NodeKind::notWordBoundary: emit({Op::notWordBoundary}); break;
        case NodeKind::group: compileGroup(node); break;
        case NodeKind::concat:
            for (int child : node.children) compile(child);
            break;
        case NodeKind::alternation: compileAlternation(node); break;
        case NodeKind::repeat: compileRepeat(node); break;
        }
    }

    void compileLiteral(char16_t c) {
        if (!options_.ignoreCase) {
            emit({Op::character, c, c});
            return;
        }
        // Every character that folds like c; nearly always one or two of them.
        const char16_t canonical = canonicalCase(c);
        std::vector<char16_t> variants{canonical};
        for (const CaseFoldPair& p : caseFoldPairs()) {
            if (p.canonical == canonical) variants.push_back(p.character);
        }
        // An instruction has room for two characters; a character with no other case form fills
        // both with itself. Three or more variants need a class.
        if (variants.size() <= 2) {
            emit({Op::character, variants.front(), variants.back()});
            return;
        }
        CharClass set;
        for (char16_t v : variants) set.add(v);
        set.seal();
        program_.classes.push_back(std::move(set));
        emit({Op::charClass, 0, 0, static_cast<std::uint32_t>(program_.classes.size() - 1)});
    }

    // Each written class is built once, so the copies made for a counted repeat share one entry.
    std::uint32_t classIndex(int writtenIndex) {
        int& index = classIndexes_[static_cast<std::size_t>(writtenIndex)];
        if (index < 0) {
            const ClassSyntax& written = tree_.classes[static_cast<std::size_t>(writtenIndex)];
            CharClass set = options_.ignoreCase ? written.members.closedUnderCase() : written.members;
            // Complementing must come after the case closure. Ignoring case, [^a] has to reject
            // both a and A; in the other order the complement would hold A, and closing it would
            // bring a back.
            if (written.negated) set = set.complement();
            program_.classes.push_back(std::move(set));
            index = static_cast<int>(program_.classes.size() - 1);
        }
        return static_cast<std::uint32_t>(index);
    }

    // Group n saves to slots 2n and 2n + 1, so group 1 uses 2 and 3. Copies of a repeated group
    // write the same slots, which leaves the positions of the last pass.
    void compileGroup(const Node& node) {
        const auto slot = static_cast<std::uint32_t>(2 * node.captureIndex);
        if (node.captureIndex > 0) emit({Op::save, 0, 0, slot});
        compile(node.children.front());
        if (node.captureIndex > 0) emit({Op::save, 0, 0, slot + 1});
    }

    // Puts each alternative but the last behind a split that prefers it and ends it with a jump
    // past the rest. For a|b starting at 1: split 1 goes to 2, else 4; a is at 2; the jump at 3
    // goes to 5; b is at 4.
    void compileAlternation(const Node& node) {
        std::vector<std::uint32_t> jumpsToEnd;
        for (std::size_t i = 0; i + 1 < node.children.size() && !tooLarge_; ++i) {
            const std::uint32_t split = emit({Op::split});
            if (tooLarge_) return;
            at(split).x = here();
            compile(node.children[i]);
            jumpsToEnd.push_back(emit({Op::jump}));
            if (tooLarge_) return;
            at(split).y = here();
        }
        compile(node.children.back());
        if (tooLarge_) return;
        for (std::uint32_t jump : jumpsToEnd) at(jump).x = here();
    }

    // Points a split at its two continuations in the order the quantifier prefers.
    void setSplit(std::uint32_t split, std::uint32_t body, std::uint32_t exit, bool greedy) {
        at(split).x = greedy ? body : exit;
        at(split).y = greedy ? exit : body;
    }

    void compileRepeat(const Node& node) {
        const int child = node.children.front();
        if (node.maxCount == kUnbounded) {
            // x{n,}: n - 1 copies, then one copy that loops back on itself.
            if (node.minCount > 0) {
                // a{2,} starting at 1 gives a at 1, a at 2 and a split at 3 that returns to 2 or
                // leaves to 4.
                for (int i = 0; i + 1 < node.minCount && !tooLarge_; ++i) compile(child);
                const std::uint32_t body = here();
                compile(child);
                const std::uint32_t split = emit({Op::split});
                if (tooLarge_) return;
                setSplit(split, body, here(), node.greedy);
                return;
            }
            // With no required copy the split comes before the body, so the body can be skipped:
            // a* starting at 1 is split 1, a at 2, and a jump at 3 back to 1.
            const std::uint32_t split = emit({Op::split});
            compile(child);
            const std::uint32_t loop = emit({Op::jump, 0, 0, split});
            if (tooLarge_) return;
            (void)loop;
            setSplit(split, split + 1, here(), node.greedy);
            return;
        }
        for (int i = 0; i < node.minCount && !tooLarge_; ++i) compile(child);
        // x{n,m}: after the n copies, m - n nested optional copies.
        std::vector<std::uint32_t> splits;
        for (int i = node.minCount; i < node.maxCount && !tooLarge_; ++i) {
            splits.push_back(emit({Op::split}));
            compile(child);
        }
        if (tooLarge_) return;
        // All the splits leave to the same end, so declining one optional copy declines the later
        // ones too. a{1,3} starting at 1 has splits at 2 and 4, both leaving to 6.
        for (std::uint32_t split : splits) setSplit(split, split + 1, here(), node.greedy);
    }

    // Follows the empty transitions from the start: if each path reaches a literal
    // character before anything else that consumes or ends, those characters are the
    // only ones a match can start with.
    std::vector<char16_t> firstCharacters() const {
        std::vector<char16_t> found;
        std::vector<bool> seen(program_.code.size(), false);
        std::vector<std::uint32_t> pending{0};
        while (!pending.empty()) {
            const std::uint32_t pc = pending.back();
            pending.pop_back();
            // Nested loops such as (a*)* form cycles that consume nothing; without this check the
            // walk would not end.
            if (seen[pc]) continue;
            seen[pc] = true;
            const Instruction& in = program_.code[pc];
            switch (in.op) {
            case Op::character:
                for (char16_t c : {in.a, in.b}) {
                    if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
                }
                // An empty list tells the search that any character may start a match, so giving
                // up here costs speed, not matches: a|b|c|d|e finds five and returns none.
                if (found.size() > kMaxFirstCharacters) return {};
                break;
            case Op::split:
                pending.push_back(in.y);
                pending.push_back(in.x);
                break;
            case Op::jump: pending.push_back(in.x); break;
            case Op::anyButNewline:
            case Op::charClass:
            case Op::match: return {};
            // Assertions are taken as passing, which can add a character that never starts a match
            // but cannot leave out one that does.
            default: pending.push_back(pc + 1); break;  // saves and assertions consume nothing
            }
        }
        return found;
    }

    const SyntaxTree& tree_;
    CompileOptions options_;
    Program program_;
    std::vector<int> classIndexes_;
    bool tooLarge_ = false;
};

}  // namespace

std::optional<Program> compilePattern(std::u16string_view pattern, const CompileOptions& options) {
    const std::optional<SyntaxTree> tree = parsePattern(pattern);
    if (!tree) return std::nullopt;
    return Compiler(*tree, options).run();
}

}  // namespace regex
