#pragma once
// Conversion between the program's byte texts (ANSI code page) and UTF-16.
// The core is Windows-free, so the code page is handed in as a pair of functions:
// the Windows side supplies the system's ANSI code page, tests pick a fixed one.

#include <string>
#include <string_view>

struct AnsiCodec {
    std::u16string (*widen)(std::string_view bytes);
    std::string (*narrow)(std::u16string_view text);
};

// Every byte is the code point of the same value (ISO 8859-1): lossless both ways.
const AnsiCodec& latin1Codec();

// UTF-8 bytes; malformed sequences decode to U+FFFD.
const AnsiCodec& utf8Codec();
