/*
 * Converts between byte text and UTF-16 in two fixed encodings, each offered as a pair of plain
 * functions. Both directions replace what they cannot represent instead of failing, so a caller
 * gets text back but no sign of a loss. The UTF-8 pair goes through whole code points, joining and
 * splitting surrogate pairs on the way.
 */
#include "core/ansi_codec.h"

namespace {

std::u16string latin1Widen(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    // The unsigned loop variable matters: a signed char holding 0xE9 would widen to 0xFFE9.
    for (unsigned char c : bytes) out.push_back(c);
    return out;
}

std::string latin1Narrow(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    // A surrogate pair becomes two question marks, as each unit is judged alone.
    for (char16_t c : text) out.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
    return out;
}

void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // U+1F600 leaves 0xF600 here, which splits into 0xD83D and 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

std::u16string utf8Widen(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = bytes[i];
        // The number of continuation bytes expected, or -1 for a byte that cannot start a
        // sequence.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + k >= bytes.size() || (static_cast<unsigned char>(bytes[i + k]) >> 6) != 0x2) ok = false;
            else cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        }
        // Surrogates and values past U+10FFFF have no valid UTF-16 form, and appendUtf16 does not
        // check for them.
        if (ok && (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(u'\uFFFD');
            // Only one byte is skipped, so a valid character after a broken sequence survives: E4
            // BD 41 gives two U+FFFD, then "A".
            ++i;
            continue;
        }
        appendUtf16(out, cp);
        i += extra + 1;
    }
    return out;
}

std::string utf8Narrow(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // The reverse of appendUtf16: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
            // U+1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A surrogate without its partner is written as the three bytes of U+FFFD.
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace

const AnsiCodec& latin1Codec() {
    static const AnsiCodec codec{latin1Widen, latin1Narrow};
    return codec;
}

const AnsiCodec& utf8Codec() {
    static const AnsiCodec codec{utf8Widen, utf8Narrow};
    return codec;
}
