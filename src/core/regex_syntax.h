#pragma once
// The syntax of VBScript regular expressions (ECMAScript 3 with the scripting
// engines' leniencies) parsed into a tree. Constructs this engine does not run
// (back-references, look-ahead) make the pattern invalid, like a syntax error.

#include "core/regex_char_class.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace regex {

enum class NodeKind : std::uint8_t {
    empty,
    literal,        // one character
    charClass,      // classIndex
    anyButNewline,  // "."
    lineStart,      // "^"
    lineEnd,        // "$"
    wordBoundary,
    notWordBoundary,
    group,  // captureIndex (0: not capturing), one child
    concat,
    alternation,
    repeat,  // minCount..maxCount of one child
};

inline constexpr int kUnbounded = -1;

struct Node {
    NodeKind kind = NodeKind::empty;
    char16_t literal = 0;
    int classIndex = -1;
    int captureIndex = 0;
    int minCount = 0;
    int maxCount = 0;  // kUnbounded for no upper limit
    bool greedy = true;
    std::vector<int> children;
};

// A bracket class or class escape as written; case folding is applied when compiling.
struct ClassSyntax {
    CharClass members;
    bool negated = false;
};

// Nodes refer to each other by index, so the tree is freed without recursion.
struct SyntaxTree {
    std::vector<Node> nodes;
    std::vector<ClassSyntax> classes;
    int root = -1;
    int captureCount = 0;
};

// Nesting deeper than this is refused: the parser and compiler recurse per level.
inline constexpr int kMaxNesting = 200;
// Repeat counts are clamped here while parsing; the program-size bound rejects them.
inline constexpr int kMaxRepeatCount = 1000000;

// The tree of a pattern, or nothing when the pattern is invalid or unsupported.
std::optional<SyntaxTree> parsePattern(std::u16string_view pattern);

}  // namespace regex
