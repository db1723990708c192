/*
 * Checks that a temporary file's name can be built from its target and parsed back, so that
 * leftovers can be told from other files. The form is the target, a dot, three numbers joined by
 * hyphens, and ".tmp".
 */
#include "core/temp_file_name.h"

#include <gtest/gtest.h>

namespace {

TEST(TempFileName, NamesTheTargetTheProcessAndTheAttempt) {
    EXPECT_EQ(tempFileName(L"rovedurarazi.ini", 4242, 7, 0), L"rovedurarazi.ini.4242-7-0.tmp");
    const std::optional<TempFileName> back = parseTempFileName(tempFileName(L"0.jpg", 17, 3, 15));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->target, L"0.jpg");
    EXPECT_EQ(back->processId, 17u);
}

// The target may hold dots itself: "a.b.c.1-2-3.tmp" gives "a.b.c". An empty target, a missing
// number, an upper-case suffix or a process number too large for 32 bits (99999999999) is refused.
TEST(TempFileName, OnlyNamesOfThatFormAreRecognised) {
    struct Case {
        const wchar_t* name;
        const wchar_t* target;  // null: not a temporary file of ours
    } cases[] = {
        {L"chengxupeizhishipinwenjian.peizhi.4242-0-0.tmp", L"chengxupeizhishipinwenjian.peizhi"},
        {L"a.b.c.1-2-3.tmp", L"a.b.c"},
        {L"notes.tmp", nullptr},
        {L"chengxupeizhishipinwenjian.peizhi.tmp", nullptr},
        {L"x.4242-0.tmp", nullptr},
        {L"x.old-1-0.tmp", nullptr},
        {L"x.1-2-3.TMP", nullptr},
        {L"x.1-2-3.tmp.bak", nullptr},
        {L".1-2-3.tmp", nullptr},
        {L"x1-2-3.tmp", nullptr},
        {L"x.-2-3.tmp", nullptr},
        {L"x.99999999999-2-3.tmp", nullptr},
        {L"", nullptr},
        {L".tmp", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<TempFileName> parsed = parseTempFileName(c.name);
        if (!c.target) {
            EXPECT_FALSE(parsed) << std::wstring(c.name).size();
        } else {
            // Must stop the test on failure, because the next line dereferences the result.
            ASSERT_TRUE(parsed);
            EXPECT_EQ(parsed->target, c.target);
        }
    }
}

}  // namespace
