/*
 * Checks how the autostart command is quoted and when it is written to the registry. The fixture
 * works on a key of its own under the current user and removes that tree before and after a test.
 * One table of starting states drives the main test: each state is prepared, synchronised twice
 * and read back.
 */
#include "app/autostart.h"

#include "util/unique_handle.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

constexpr wchar_t kTestKey[] = L"Software\\ZephyrDeskTests\\Run";
constexpr wchar_t kValue[] = L"zephyrdesk";

class AutostartTest : public testing::Test {
protected:
    // Clearing beforehand matters too: a run that was killed never reached TearDown. When the tree
    // is absent the call just fails, and its result is ignored.
    void SetUp() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ZephyrDeskTests"); }
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ZephyrDeskTests"); }

    // The size is in bytes and includes the terminating null, so an empty string is stored as 2
    // bytes. RegSetKeyValueW creates the key when it is missing.
    static void store(const std::wstring& data) {
        ::RegSetKeyValueW(HKEY_CURRENT_USER, kTestKey, kValue, REG_SZ, data.c_str(),
                          static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    }
    // Accepts REG_SZ only: a missing value and one of another type, such as the REG_DWORD case,
    // both give nullopt.
    static std::optional<std::wstring> stored() {
        wchar_t data[1024]{};
        DWORD size = sizeof(data);
        if (::RegGetValueW(HKEY_CURRENT_USER, kTestKey, kValue, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
            return std::nullopt;
        return std::wstring(data);
    }
    static bool sync(const std::wstring& command) {
        return syncAutostartValue(HKEY_CURRENT_USER, kTestKey, kValue, command);
    }
};

TEST(AutostartCommand, QuotesThePath) {
    EXPECT_EQ(autostartCommand(L"C:\\Program Files\\ZephyrDesk\\zephyrdesk.exe"),
              L"\"C:\\Program Files\\ZephyrDesk\\zephyrdesk.exe\"");
}

// What a start finds under the Run key: the value is written when it differs from the
// quoted path in any way, and left alone once it holds exactly that.
TEST_F(AutostartTest, TheValueIsWrittenUnlessItHoldsExactlyTheQuotedPath) {
    const std::wstring path = L"C:\\Apps\\Zephyr Desk\\zephyrdesk.exe";
    const std::wstring command = autostartCommand(path);
    // Must outlive the table, since the lambdas capture by reference and pass its address.
    const DWORD number = 7;
    const struct {
        const char* name;
        std::function<void()> found;
        bool writes;
    } cases[] = {
        {"no value", [] {}, true},
        {"the quoted path", [&] { store(command); }, false},
        {"the same path unquoted", [&] { store(path); }, true},
        {"other letter case", [&] { store(autostartCommand(L"c:\\apps\\zephyr desk\\ZEPHYRDESK.EXE")); }, true},
        {"moved to another folder", [&] { store(autostartCommand(L"D:\\Old\\zephyrdesk.exe")); }, true},
        {"an empty value", [&] { store(L""); }, true},
        {"a number", [&] { ::RegSetKeyValueW(HKEY_CURRENT_USER, kTestKey, kValue, REG_DWORD, &number, sizeof(number)); },
         true},
    };
    // Deleting the tree each round keeps one case's value out of the next. In the "no value" case
    // the key itself is missing as well, so the sync has to create it.
    for (const auto& c : cases) {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ZephyrDeskTests");
        c.found();
        // The return value tells whether a write took place. For the unquoted path it is true, the
        // stored text then equals the command, and the second sync returns false.
        EXPECT_EQ(sync(command), c.writes) << c.name;
        EXPECT_EQ(stored(), command) << c.name;
        EXPECT_FALSE(sync(command)) << c.name << ": written again on the next start";
    }
}

}  // namespace
