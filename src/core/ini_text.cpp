#include "core/ini_text.h"

#include <cstddef>

namespace {

enum class Encoding { ansi, utf8, utf16le, utf16be };

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF", kUtf16leMark = "\xFF\xFE", kUtf16beMark = "\xFE\xFF";

Encoding encodingOf(std::string_view file) {
    if (file.substr(0, 3) == kUtf8Mark) return Encoding::utf8;
    if (file.substr(0, 2) == kUtf16leMark) return Encoding::utf16le;
    if (file.substr(0, 2) == kUtf16beMark) return Encoding::utf16be;
    return Encoding::ansi;
}

std::string utf8Of(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The text of a UTF-16 file after its mark, as code units; an odd last byte is left out.
std::u16string unitsOf(std::string_view bytes, bool bigEndian) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]), second = static_cast<unsigned char>(bytes[2 * i + 1]);
        units[i] = static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
    }
    return units;
}

std::string bytesOf(std::u16string_view units, bool bigEndian) {
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

template <typename Char>
using Text = std::basic_string<Char>;
template <typename Char>
using TextView = std::basic_string_view<Char>;

template <typename Char>
Text<Char> fromAscii(std::string_view ascii) {
    return Text<Char>(ascii.begin(), ascii.end());
}

template <typename Char>
bool isBlank(Char c) {
    return c == Char(' ') || c == Char('\t') || c == Char('\r');
}

template <typename Char>
TextView<Char> trimmed(TextView<Char> text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

template <typename Char>
Char asciiLower(Char c) {
    return c >= Char('A') && c <= Char('Z') ? Char(c - Char('A') + Char('a')) : c;
}

template <typename Char>
bool sameName(TextView<Char> a, TextView<Char> b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

// Where the key stands in a text, as offsets into it.
struct Place {
    bool sectionFound = false;
    size_t afterSection = 0;  // the end of the section's last line that is not blank
    bool keyFound = false;
    size_t valueBegin = 0, valueEnd = 0;  // the value without the spaces around it
};

template <typename Char>
Place find(TextView<Char> text, TextView<Char> section, TextView<Char> key) {
    Place place;
    bool inSection = false;
    for (size_t begin = 0; begin < text.size();) {
        const size_t newline = text.find(Char('\n'), begin);
        const size_t end = newline == TextView<Char>::npos ? text.size() : newline + 1;
        const TextView<Char> line = text.substr(begin, (newline == TextView<Char>::npos ? text.size() : newline) - begin);
        const TextView<Char> content = trimmed(line);
        const size_t contentBegin = begin + static_cast<size_t>(content.data() - line.data());
        begin = end;
        if (content.empty()) continue;
        if (content.front() == Char('[')) {
            const size_t close = content.rfind(Char(']'));
            if (close != TextView<Char>::npos) {
                if (inSection) return place;  // the key is not in the first section of the name
                inSection = sameName(trimmed(content.substr(1, close - 1)), section);
                if (inSection) {
                    place.sectionFound = true;
                    place.afterSection = end;
                }
                continue;
            }
        }
        if (!inSection) continue;
        place.afterSection = end;
        if (content.front() == Char(';')) continue;
        const size_t equals = content.find(Char('='));
        if (equals == TextView<Char>::npos || !sameName(trimmed(content.substr(0, equals)), key)) continue;
        const TextView<Char> value = trimmed(content.substr(equals + 1));
        place.keyFound = true;
        place.valueBegin = value.empty() ? contentBegin + equals + 1 : static_cast<size_t>(value.data() - text.data());
        place.valueEnd = place.valueBegin + value.size();
        return place;
    }
    return place;
}

template <typename Char>
Text<Char> lineEndOf(TextView<Char> text) {
    const size_t newline = text.find(Char('\n'));
    if (newline != TextView<Char>::npos && newline > 0 && text[newline - 1] == Char('\r')) return fromAscii<Char>("\r\n");
    if (newline != TextView<Char>::npos) return fromAscii<Char>("\n");
    return fromAscii<Char>("\r\n");
}

template <typename Char>
std::optional<std::string> valueIn(TextView<Char> text, TextView<Char> section, TextView<Char> key) {
    const Place place = find(text, section, key);
    if (!place.keyFound) return std::nullopt;
    TextView<Char> value = text.substr(place.valueBegin, place.valueEnd - place.valueBegin);
    if (value.size() >= 2 && (value.front() == Char('"') || value.front() == Char('\'')) && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    std::string ascii;
    for (const Char c : value) {
        const auto unit = static_cast<std::make_unsigned_t<Char>>(c);
        ascii += sizeof(Char) > 1 && unit > 0x7F ? '?' : static_cast<char>(c);
    }
    return ascii;
}

template <typename Char>
Text<Char> changed(TextView<Char> text, TextView<Char> section, TextView<Char> key, std::string_view value) {
    const Place place = find(text, section, key);
    Text<Char> out(text);
    const Text<Char> wide = fromAscii<Char>(value), lineEnd = lineEndOf(text);
    if (place.keyFound) return out.replace(place.valueBegin, place.valueEnd - place.valueBegin, wide);
    Text<Char> lines;
    size_t at = place.sectionFound ? place.afterSection : out.size();
    if (at > 0 && out[at - 1] != Char('\n')) lines += lineEnd;  // the line before has no end yet
    if (!place.sectionFound) lines += Char('[') + Text<Char>(section) + Char(']') + lineEnd;
    lines += Text<Char>(key) + Char('=') + wide + lineEnd;
    return out.insert(at, lines);
}

TextView<char> view(const std::string& text) { return text; }

}  // namespace

std::optional<std::string> iniValue(std::string_view file, IniName section, IniName key) {
    switch (encodingOf(file)) {
        case Encoding::ansi:
            return valueIn(file, section.ansi, key.ansi);
        case Encoding::utf8:
            return valueIn(file.substr(kUtf8Mark.size()), view(utf8Of(section.unicode)), view(utf8Of(key.unicode)));
        case Encoding::utf16le:
        case Encoding::utf16be: {
            const std::u16string units = unitsOf(file.substr(2), encodingOf(file) == Encoding::utf16be);
            return valueIn(std::u16string_view(units), section.unicode, key.unicode);
        }
    }
    return std::nullopt;
}

std::string withIniValue(std::string_view file, IniName section, IniName key, std::string_view value) {
    switch (encodingOf(file)) {
        case Encoding::ansi:
            return changed(file, section.ansi, key.ansi, value);
        case Encoding::utf8:
            return std::string(kUtf8Mark) + changed(file.substr(kUtf8Mark.size()), view(utf8Of(section.unicode)),
                                                    view(utf8Of(key.unicode)), value);
        case Encoding::utf16le:
        case Encoding::utf16be: {
            const bool bigEndian = encodingOf(file) == Encoding::utf16be;
            const std::u16string units = unitsOf(file.substr(2), bigEndian);
            const std::string_view oddByte = file.substr(2 + units.size() * 2);
            return std::string(file.substr(0, 2)) +
                   bytesOf(changed(std::u16string_view(units), section.unicode, key.unicode, value), bigEndian) +
                   std::string(oddByte);
        }
    }
    return std::string(file);
}
