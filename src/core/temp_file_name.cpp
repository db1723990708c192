/*
 * Builds temporary file names and takes them apart again. The parser works from the end of the
 * name, shortening one view piece by piece, so what is left at the end is the target.
 */
#include "core/temp_file_name.h"

namespace {

constexpr std::wstring_view kSuffix = L".tmp";

// Takes the decimal number at the end of `text` off it; false when there is none.
bool takeTrailingNumber(std::wstring_view& text, unsigned long long& number) {
    size_t digits = 0;
    while (digits < text.size() && text[text.size() - 1 - digits] >= L'0' && text[text.size() - 1 - digits] <= L'9') {
        ++digits;
    }
    // Ten digits are enough for any 32-bit number and cannot overflow the 64-bit total.
    if (digits == 0 || digits > 10) return false;
    number = 0;
    for (const wchar_t c : text.substr(text.size() - digits)) number = number * 10 + static_cast<unsigned>(c - L'0');
    text.remove_suffix(digits);
    return true;
}

bool takeTrailing(std::wstring_view& text, wchar_t c) {
    if (text.empty() || text.back() != c) return false;
    text.remove_suffix(1);
    return true;
}

}  // namespace

std::wstring tempFileName(std::wstring_view target, unsigned long processId, unsigned counter, unsigned attempt) {
    return std::wstring(target) + L"." + std::to_wstring(processId) + L"-" + std::to_wstring(counter) + L"-" +
           std::to_wstring(attempt) + std::wstring(kSuffix);
}

std::optional<TempFileName> parseTempFileName(std::wstring_view name) {
    if (name.size() <= kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix) return std::nullopt;
    name.remove_suffix(kSuffix.size());
    unsigned long long attempt = 0, counter = 0, processId = 0;
    // Reading backwards lets the target hold dots, dashes and digits itself:
    // "a-1.mp4.1234-5-0.tmp" gives up 0, 5 and 1234 in turn and leaves "a-1.mp4". The order of
    // these calls must mirror tempFileName().
    if (!takeTrailingNumber(name, attempt) || !takeTrailing(name, L'-') || !takeTrailingNumber(name, counter) ||
        !takeTrailing(name, L'-') || !takeTrailingNumber(name, processId) || !takeTrailing(name, L'.') ||
        name.empty() || processId > 0xFFFFFFFFull) {
        return std::nullopt;
    }
    return TempFileName{std::wstring(name), static_cast<unsigned long>(processId)};
}
