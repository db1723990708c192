#include "core/crash_dump_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::wstring>;

TEST(CrashDumpFiles, NamedByTheLocalTimeInAnOrderThatSortsAsText) {
    EXPECT_EQ(crashDumpName({2026, 3, 7, 9, 5, 2}), L"zephyrdesk-crash-20260307-090502.dmp");
    EXPECT_EQ(crashDumpName({2026, 12, 31, 23, 59, 59}), L"zephyrdesk-crash-20261231-235959.dmp");
    EXPECT_LT(crashDumpName({2026, 9, 30, 23, 59, 59}), crashDumpName({2026, 10, 1, 0, 0, 0}));
}

TEST(CrashDumpFiles, OnlyTheProgramsOwnNamesAreReports) {
    const struct {
        const wchar_t* name;
        bool report;
    } cases[] = {
        {L"zephyrdesk-crash-20260307-090502.dmp", true},
        {L"zephyrdesk-crash-20260307090502.dmp", false},
        {L"zephyrdesk-crash-20260307-09050.dmp", false},
        {L"zephyrdesk-crash-2026030x-090502.dmp", false},
        {L"zephyrdesk-crash-20260307-090502.dmp.txt", false},
        {L"zephyrdesk-crash-notes.dmp", false},
        {L"ZEPHYRDESK-CRASH-20260307-090502.DMP", false},  // renamed by the user
        {L"zephyrdesk-crash-20260307-090502 (2).dmp", false},
        {L"zephyrdesk.log", false},
        {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isCrashDumpName(c.name), c.report) << c.name;
}

TEST(CrashDumpFiles, TheFiveNewestStayAndNothingElseIsDeleted) {
    const std::wstring a = L"zephyrdesk-crash-20250101-000000.dmp", b = L"zephyrdesk-crash-20250101-000001.dmp",
                       c = L"zephyrdesk-crash-20250102-000000.dmp", d = L"zephyrdesk-crash-20251231-235959.dmp",
                       e = L"zephyrdesk-crash-20260101-000000.dmp", f = L"zephyrdesk-crash-20260101-120000.dmp",
                       g = L"zephyrdesk-crash-20260202-000000.dmp";
    const std::wstring usersFile = L"zephyrdesk-crash-notes.dmp";
    const struct {
        Names names;
        Names deleted;
    } cases[] = {
        {{}, {}},
        {{a}, {}},
        {{e, a, d, c, b}, {}},                         // five: all stay
        {{f, e, a, d, c, b}, {a}},                     // the oldest goes, in whatever order the folder lists them
        {{g, usersFile, f, e, a, d, c, b}, {a, b}},
        {{usersFile, L"zephyrdesk.log", L"chengxupeizhishipinwenjian.peizhi"}, {}},
        {{a, a, b, c, d, e}, {}},                      // a name listed twice is one file
    };
    for (const auto& k : cases) EXPECT_EQ(crashDumpsToDelete(k.names), k.deleted) << k.names.size() << " names";
    EXPECT_EQ(crashDumpsToDelete({a, b, c}, 1), (Names{a, b}));
}

}  // namespace
