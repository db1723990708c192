/*
 * Checks how a handle value travels to the watchdog on its command line, as a decimal number after
 * the quoted program path. One test builds such lines and reads them back; the other feeds the
 * reader hand-written lines to pin down which forms give a value and which give nullopt.
 */
#include "core/program_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(WatchdogCommandLine, CarriesTheHandleValueAfterTheQuotedPath) {
    const std::wstring path = L"C:\\Program Files (x86)\\ZephyrDesk\\zephyrdesk-watchdog.exe";
    const std::wstring line = watchdogCommandLine(path, 1234);
    // The path holds blanks, so the quotes keep it one argument; a single space then separates it
    // from the number.
    EXPECT_EQ(line, L"\"" + path + L"\" 1234");
    EXPECT_EQ(watchedHandleFromCommandLine(line), 1234u);
    // The largest 32-bit value, 4294967295, must survive the round trip; one more is refused in
    // the table below.
    EXPECT_EQ(watchedHandleFromCommandLine(watchdogCommandLine(path, UINT32_MAX)), UINT32_MAX);
}

TEST(WatchdogCommandLine, AnythingButOneHandleValueIsRefused) {
    const struct {
        const wchar_t* line;
        // nullopt means the line is refused as a whole: "88 89" does not give 88.
        std::optional<std::uint32_t> handle;
    } cases[] = {
        {L"\"C:\\a b\\zephyrdesk-watchdog.exe\" 88", 88u},
        {L"zephyrdesk-watchdog.exe 88", 88u},
        {L"\"C:\\a b\\zephyrdesk-watchdog.exe\"88", 88u},  // the runtime ends argv[0] at its quote
        {L"\"C:\\a b\\zephyrdesk-watchdog.exe\" \t 88  ", 88u},
        {L"", std::nullopt},
        {L"\"C:\\a b\\zephyrdesk-watchdog.exe\"", std::nullopt},   // started by hand
        {L"\"C:\\a b\\zephyrdesk-watchdog.exe\" ", std::nullopt},
        {L"\"C:\\a b\\zephyrdesk-watchdog.exe\" 0", std::nullopt},  // no handle
        {L"\"C:\\a b\\zephyrdesk-watchdog.exe\" -88", std::nullopt},
        {L"\"C:\\a b\\zephyrdesk-watchdog.exe\" +88", std::nullopt},
        {L"\"C:\\a b\\zephyrdesk-watchdog.exe\" 0x58", std::nullopt},
        {L"\"C:\\a b\\zephyrdesk-watchdog.exe\" 88 89", std::nullopt},
        {L"\"C:\\a b\\zephyrdesk-watchdog.exe\" 4294967296", std::nullopt},  // above 32 bits
        {L"\"C:\\a b\\zephyrdesk-watchdog.exe\" 99999999999999999999", std::nullopt},
        {L"\"C:\\a b\\zephyrdesk-watchdog.exe", std::nullopt},  // the quote never closes
        {L"C:\\a b\\zephyrdesk-watchdog.exe 88", std::nullopt},  // unquoted path with a blank: "b\..." is no number
    };
    for (const auto& c : cases) {
        EXPECT_EQ(watchedHandleFromCommandLine(c.line), c.handle) << std::wstring(c.line).size() << " characters";
    }
}

}  // namespace
