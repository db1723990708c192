#include "app/autostart.h"

#include "util/unique_handle.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr wchar_t kTestKey[] = L"Software\\ZephyrDeskTests\\Run";
constexpr wchar_t kValue[] = L"zephyrdesk";

class AutostartTest : public testing::Test {
protected:
    void SetUp() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ZephyrDeskTests"); }
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ZephyrDeskTests"); }

    static void store(const std::wstring& data, DWORD type = REG_SZ) {
        ::RegSetKeyValueW(HKEY_CURRENT_USER, kTestKey, kValue, type, data.c_str(),
                          static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    }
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

TEST_F(AutostartTest, MissingValueIsCreatedQuoted) {
    const std::wstring command = autostartCommand(L"C:\\Apps\\Zephyr Desk\\zephyrdesk.exe");
    EXPECT_TRUE(sync(command));
    EXPECT_EQ(stored(), command);
}

TEST_F(AutostartTest, MatchingValueIsLeftAlone) {
    const std::wstring command = autostartCommand(L"C:\\Apps\\zephyrdesk.exe");
    store(command);
    EXPECT_FALSE(sync(command));
    EXPECT_EQ(stored(), command);
}

TEST_F(AutostartTest, DifferingValuesAreRewrittenOnceThenLeftAlone) {
    const std::wstring path = L"C:\\Apps\\Zephyr\\zephyrdesk.exe";
    const std::wstring command = autostartCommand(path);
    const std::wstring differing[] = {
        path,                                              // the same path, unquoted
        autostartCommand(L"c:\\apps\\zephyr\\ZEPHYRDESK.EXE"),  // other letter case
        autostartCommand(L"D:\\Old\\zephyrdesk.exe"),        // moved to another folder
        L"",
    };
    for (const std::wstring& old : differing) {
        store(old);
        EXPECT_TRUE(sync(command)) << old;
        EXPECT_EQ(stored(), command);
        EXPECT_FALSE(sync(command)) << "second start after " << old.size();
    }
}

TEST_F(AutostartTest, ValueOfAnotherTypeIsReplacedByAString) {
    const std::wstring command = autostartCommand(L"C:\\Apps\\zephyrdesk.exe");
    const DWORD number = 7;
    ::RegSetKeyValueW(HKEY_CURRENT_USER, kTestKey, kValue, REG_DWORD, &number, sizeof(number));
    EXPECT_TRUE(sync(command));
    EXPECT_EQ(stored(), command);
}

}  // namespace
