/*
 * Converts between byte strings and UTF-16 through the Windows code page functions. toWide() and
 * toBytes() do the work for a given code page, and the public functions choose the page.
 */
#include "util/ansi_text.h"

#include <windows.h>

namespace {

// The first call measures, the second converts: the UTF-8 bytes C3 A9 give n = 1. Empty input
// returns early because the API rejects length 0; a failed call also yields an empty string.
std::wstring toWide(UINT codePage, std::string_view bytes) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int n = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    std::wstring out(n > 0 ? n : 0, L'\0');
    if (n > 0) ::MultiByteToWideChar(codePage, 0, bytes.data(), size, out.data(), n);
    return out;
}

std::string toBytes(UINT codePage, std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int n = ::WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n : 0, '\0');
    if (n > 0) ::WideCharToMultiByte(codePage, 0, text.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

std::u16string acpWiden(std::string_view bytes) {
    const std::wstring wide = toWide(CP_ACP, bytes);
    // wchar_t has 16 bits on Windows, so copying unit by unit keeps surrogate pairs intact.
    return {wide.begin(), wide.end()};
}

std::string acpNarrow(std::u16string_view text) {
    return toBytes(CP_ACP, std::wstring(text.begin(), text.end()));
}

}  // namespace

const AnsiCodec& systemAnsiCodec() {
    static const AnsiCodec codec{acpWiden, acpNarrow};
    return codec;
}

std::wstring widenAnsi(std::string_view bytes) { return toWide(CP_ACP, bytes); }
std::string narrowToAnsi(std::wstring_view text) { return toBytes(CP_ACP, text); }
std::optional<std::string> narrowToAnsiExactly(std::wstring_view text) {
    std::string bytes = narrowToAnsi(text);
    // A replaced character shows up on the way back: it returns as "?" and differs from the
    // original, while a real "?" passes.
    if (widenAnsi(bytes) != text) return std::nullopt;
    return bytes;
}

std::wstring widenUtf8(std::string_view utf8) { return toWide(CP_UTF8, utf8); }
