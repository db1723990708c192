#include "core/ini_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "程序设置" and "音量调节": GBK bytes in a file without a mark, characters in a Unicode one.
const IniName kSection{"\xB3\xCC\xD0\xF2\xC9\xE8\xD6\xC3", u"程序设置"};
const IniName kKey{"\xD2\xF4\xC1\xBF\xB5\xF7\xBD\xDA", u"音量调节"};
const std::string S = "\xB3\xCC\xD0\xF2\xC9\xE8\xD6\xC3", K = "\xD2\xF4\xC1\xBF\xB5\xF7\xBD\xDA";
const IniName kAsciiSection{"Settings", u"Settings"};
const IniName kAsciiKey{"Volume", u"Volume"};

TEST(IniText, SettingAKeyChangesOnlyItsValue) {
    struct Case {
        const char* situation;
        std::string before, after;
    } cases[] = {
        {"no file", "", "[" + S + "]\r\n" + K + "=40\r\n"},
        {"the key", "[" + S + "]\r\n" + K + "=100\r\n", "[" + S + "]\r\n" + K + "=40\r\n"},
        {"spaces, comments, blank lines and other sections stay",
         "; mine\r\n\r\n[other]\r\n" + K + " = 7 \r\n\r\n[" + S + "]\r\n  " + K + "  =  100  \r\n\r\n[last]\r\nx=1",
         "; mine\r\n\r\n[other]\r\n" + K + " = 7 \r\n\r\n[" + S + "]\r\n  " + K + "  =  40  \r\n\r\n[last]\r\nx=1"},
        {"an empty value", "[" + S + "]\r\n" + K + "=\r\n", "[" + S + "]\r\n" + K + "=40\r\n"},
        {"the last line without an end", "[" + S + "]\r\n" + K + "=1", "[" + S + "]\r\n" + K + "=40"},
        {"a key added after the section's last line, before its blank lines",
         "[" + S + "]\r\nother=1\r\n\r\n[next]\r\n", "[" + S + "]\r\nother=1\r\n" + K + "=40\r\n\r\n[next]\r\n"},
        {"a key added to a section at the end without a line end", "[" + S + "]",
         "[" + S + "]\r\n" + K + "=40\r\n"},
        {"the section added with the file's own line ends", "[a]\nb=1\n", "[a]\nb=1\n[" + S + "]\n" + K + "=40\n"},
        {"the section added after a last line without an end", "[a]\r\nb=1", "[a]\r\nb=1\r\n[" + S + "]\r\n" + K + "=40\r\n"},
        {"only the first section of the name counts",
         "[" + S + "]\r\nx=1\r\n[" + S + "]\r\n" + K + "=9\r\n",
         "[" + S + "]\r\nx=1\r\n" + K + "=40\r\n[" + S + "]\r\n" + K + "=9\r\n"},
        {"only the first key of the name counts", "[" + S + "]\r\n" + K + "=1\r\n" + K + "=2\r\n",
         "[" + S + "]\r\n" + K + "=40\r\n" + K + "=2\r\n"},
        {"a commented-out key is not the key", "[" + S + "]\r\n;" + K + "=1\r\n",
         "[" + S + "]\r\n;" + K + "=1\r\n" + K + "=40\r\n"},
        {"a key before any section is not in the section", K + "=1\r\n",
         K + "=1\r\n[" + S + "]\r\n" + K + "=40\r\n"},
        {"spaces inside the brackets", "[ " + S + " ]\r\n" + K + "=1\r\n", "[ " + S + " ]\r\n" + K + "=40\r\n"},
        {"bytes after a NUL stay", "[" + S + "]\r\n" + K + "=1\r\n" + std::string("\0junk", 5),
         "[" + S + "]\r\n" + K + "=40\r\n" + std::string("\0junk", 5)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withIniValue(c.before, kSection, kKey, "40"), c.after) << c.situation;
        EXPECT_EQ(iniValue(c.after, kSection, kKey), "40") << c.situation;
    }
}

TEST(IniText, NamesMatchWithoutRegardToTheCaseOfAsciiLetters) {
    const std::string file = "[SETTINGS]\r\nvolume=5\r\n";
    EXPECT_EQ(iniValue(file, kAsciiSection, kAsciiKey), "5");
    EXPECT_EQ(withIniValue(file, kAsciiSection, kAsciiKey, "6"), "[SETTINGS]\r\nvolume=6\r\n");
}

TEST(IniText, ReadingGivesTheValueOrNothing) {
    struct Case {
        std::string file;
        std::optional<std::string> value;
    } cases[] = {
        {"", std::nullopt},
        {"[" + S + "]\r\n", std::nullopt},
        {"[other]\r\n" + K + "=5\r\n", std::nullopt},
        {"[" + S + "]\r\n" + K + "=\r\n", ""},
        {"[" + S + "]\r\n" + K + " =  35 \r\n", "35"},
        {"[" + S + "]\r\n" + K + "=\"35\"\r\n", "35"},
        {"[" + S + "]\r\n" + K + "='35'\r\n", "35"},
        {"[" + S + "]\r\n" + K + "=\"35\r\n", "\"35"},
        {"[" + S + "]\n" + K + "=a=b\n", "a=b"},
        {"[" + S + "\r\n" + K + "=1\r\n", std::nullopt},  // no closing bracket: no section
    };
    for (const Case& c : cases) EXPECT_EQ(iniValue(c.file, kSection, kKey), c.value) << c.file;
}

std::string utf16le(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

std::string utf16be(std::u16string_view text) {
    std::string bytes = "\xFE\xFF";
    for (const char16_t c : text) {
        bytes += static_cast<char>(c >> 8);
        bytes += static_cast<char>(c & 0xFF);
    }
    return bytes;
}

TEST(IniText, UnicodeFilesKeepTheirEncoding) {
    struct Case {
        const char* encoding;
        std::string before, after;
    } cases[] = {
        {"UTF-16LE", utf16le(u"; 注释\r\n[程序设置]\r\n音量调节=100\r\n"), utf16le(u"; 注释\r\n[程序设置]\r\n音量调节=40\r\n")},
        {"UTF-16LE, key added", utf16le(u"[程序设置]\r\n"), utf16le(u"[程序设置]\r\n音量调节=40\r\n")},
        {"UTF-16BE", utf16be(u"[程序设置]\n音量调节=1\n"), utf16be(u"[程序设置]\n音量调节=40\n")},
        {"UTF-8", "\xEF\xBB\xBF[\xE7\xA8\x8B\xE5\xBA\x8F\xE8\xAE\xBE\xE7\xBD\xAE]\r\n"
                  "\xE9\x9F\xB3\xE9\x87\x8F\xE8\xB0\x83\xE8\x8A\x82=1\r\n",
         "\xEF\xBB\xBF[\xE7\xA8\x8B\xE5\xBA\x8F\xE8\xAE\xBE\xE7\xBD\xAE]\r\n"
         "\xE9\x9F\xB3\xE9\x87\x8F\xE8\xB0\x83\xE8\x8A\x82=40\r\n"},
        {"UTF-8, section added", "\xEF\xBB\xBF",
         "\xEF\xBB\xBF[\xE7\xA8\x8B\xE5\xBA\x8F\xE8\xAE\xBE\xE7\xBD\xAE]\r\n"
         "\xE9\x9F\xB3\xE9\x87\x8F\xE8\xB0\x83\xE8\x8A\x82=40\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withIniValue(c.before, kSection, kKey, "40"), c.after) << c.encoding;
        EXPECT_EQ(iniValue(c.after, kSection, kKey), "40") << c.encoding;
    }
    EXPECT_EQ(iniValue(utf16le(u"[程序设置]\r\n音量调节=四十\r\n"), kSection, kKey), "??");
}

}  // namespace
