#pragma once
// A settings file in the Windows INI form, read and changed as the bytes it is: a change
// of one key keeps every other byte (other sections and keys, comments, blank lines,
// spacing, line ends, the encoding), so the file can be written whole and atomically.
// Sections and keys are found as the private-profile functions find them: the first
// section of that name, the first key of that name in it, names compared without regard
// to the case of ASCII letters and to the spaces around them; lines starting with ";"
// are comments. A file without a byte-order mark holds code-page bytes; one that starts
// with the mark of UTF-8, UTF-16LE or UTF-16BE holds that encoding, and keeps it.

#include <optional>
#include <string>
#include <string_view>

// A section's or key's name as each kind of file holds it.
struct IniName {
    std::string_view ansi;        // its bytes in a file without a byte-order mark
    std::u16string_view unicode;  // its characters in a file of UTF-8 or UTF-16
};

// The value of the key, without the spaces around it and one pair of quotes around it;
// nothing when the section or the key is missing. Values are ASCII text (numbers): in a
// Unicode file, a character beyond ASCII reads as "?".
std::optional<std::string> iniValue(std::string_view file, IniName section, IniName key);

// The file with the key set to `value` (ASCII text): the value replaced where the key
// is, else the key added after the last line of its section, else the section added at
// the end with the key. A new line ends as the file's first line does ("\r\n" when it
// has none).
std::string withIniValue(std::string_view file, IniName section, IniName key, std::string_view value);
