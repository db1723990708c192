/*
 * Turns the argument list into one options record, starting from the defaults. The first argument
 * that is unknown or malformed ends the parsing with an error text that quotes it. An option given
 * twice takes its last value.
 */
#include "options.h"

#include <cwchar>
#include <string_view>

namespace {

// A text shorter than the prefix is compared whole and so does not match.
bool startsWith(std::wstring_view text, std::wstring_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::optional<ShellLayout> layoutNamed(std::wstring_view name) {
    if (name == L"win7") return ShellLayout::Windows7;
    if (name == L"win10") return ShellLayout::Windows10;
    if (name == L"win11") return ShellLayout::Windows11;
    return std::nullopt;
}

std::optional<unsigned> unsignedFrom(std::wstring_view digits) {
    // Nine digits reach at most 999999999, which fits a 32-bit unsigned; ten could overflow.
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    unsigned value = 0;
    for (wchar_t c : digits) {
        if (c < L'0' || c > L'9') return std::nullopt;
        // Shifts the digits read so far one place to the left: "150" goes through 1 and 15 to 150.
        value = value * 10 + static_cast<unsigned>(c - L'0');
    }
    return value;
}

}  // namespace

std::optional<DevShellOptions> parseDevShellOptions(const std::vector<std::wstring>& arguments, std::wstring& error) {
    constexpr std::wstring_view layoutOption = L"--layout=", logOption = L"--log=", exitOption = L"--exit-after=",
                               readerOption = L"--screen-reader=";
    DevShellOptions options;
    for (const std::wstring& argument : arguments) {
        const std::wstring_view text = argument;
        if (startsWith(text, layoutOption)) {
            const auto layout = layoutNamed(text.substr(layoutOption.size()));
            if (!layout) {
                error = L"unknown layout (win7, win10 or win11): " + argument;
                return std::nullopt;
            }
            options.layout = *layout;
        } else if (startsWith(text, logOption) && text.size() > logOption.size()) {
            // A bare --log= does not get here; it falls through to the unknown-argument error.
            options.logPath = text.substr(logOption.size());
        } else if (startsWith(text, exitOption)) {
            options.exitAfterMs = unsignedFrom(text.substr(exitOption.size()));
            if (!options.exitAfterMs) {
                error = L"--exit-after needs a number of milliseconds: " + argument;
                return std::nullopt;
            }
        } else if (text == L"--restart") {
            options.restartRunningShell = true;
        } else if (startsWith(text, readerOption)) {
            // Zero passes as a number here; whether such a process exists shows only when it is
            // opened.
            options.screenReaderFor = unsignedFrom(text.substr(readerOption.size()));
            if (!options.screenReaderFor) {
                error = L"--screen-reader needs a process id: " + argument;
                return std::nullopt;
            }
        } else {
            error = L"unknown argument: " + argument;
            return std::nullopt;
        }
    }
    return options;
}
