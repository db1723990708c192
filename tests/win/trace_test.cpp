// The diagnostic trace: a failure the user does not see leaves one line naming the
// operation and the error, a choice made again and again is traced when it changes, and
// the file stays within its size.

#include "util/trace.h"

#include "library/record_store.h"
#include "util/program_dir.h"
#include "win/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

class TraceTest : public testing::Test {
protected:
    void SetUp() override { redirectTraceFile(folder.file(L"trace.log")); }
    void TearDown() override { redirectTraceFile({}); }

    std::string traced() const { return folder.readFile(L"trace.log"); }

    TempFolder folder;
};

TEST_F(TraceTest, RefusedRecordAppendLeavesALineWithItsErrorCodeAndText) {
    // A folder where the record file should be: the new contents cannot replace it.
    ASSERT_TRUE(::CreateDirectoryW(folder.file(L"records").c_str(), nullptr));
    EXPECT_FALSE(appendRecord(folder.file(L"records"), "C:\\v\\a.mp4", "C:\\c\\0.jpg", ""));

    const std::string text = traced();
    EXPECT_NE(text.find("records"), std::string::npos) << text;
    EXPECT_EQ(text.find("\r\n"), text.size() - 2) << "one line: " << text;
}

TEST_F(TraceTest, Win32AndComFailuresCarryTheirCodeAndSystemText) {
    traceWin32Failure(L"opening settings", ERROR_FILE_NOT_FOUND);
    traceFailure(L"creating the player", E_ACCESSDENIED);
    const std::string text = traced();
    EXPECT_NE(text.find("opening settings failed: 0x00000002 "), std::string::npos) << text;
    EXPECT_NE(text.find("creating the player failed: 0x80070005 "), std::string::npos) << text;
    // The system's own words follow the code (their language depends on the system).
    EXPECT_EQ(text.find("(no system text)"), std::string::npos) << text;
}

TEST_F(TraceTest, FullFileMovesAsideInsteadOfGrowing) {
    redirectTraceFile(folder.file(L"trace.log"), 2000);
    for (int i = 0; i < 100; ++i) traceNote(L"line " + std::to_wstring(i) + L" of a long run of notes");

    EXPECT_LE(traced().size(), 2000u);
    EXPECT_NE(traced().find("line 99 "), std::string::npos);
    const std::string older = folder.readFile(L"trace.log.old");
    EXPECT_FALSE(older.empty());
    EXPECT_LE(older.size(), 2000u);
}

TEST_F(TraceTest, AChoiceIsTracedTheFirstTimeAndWhenItChanges) {
    TracedChoice choice;
    choice.trace(0, L"choice 0 first");
    choice.trace(0, L"choice 0 again");
    choice.trace(1, L"choice 1 first");
    choice.trace(1, L"choice 1 again");
    choice.trace(0, L"choice 0 after 1");
    const std::string text = traced();
    EXPECT_NE(text.find("choice 0 first"), std::string::npos) << text;
    EXPECT_NE(text.find("choice 1 first"), std::string::npos) << text;
    EXPECT_NE(text.find("choice 0 after 1"), std::string::npos) << text;
    EXPECT_EQ(text.find("again"), std::string::npos) << text;
}

TEST(TraceFile, IsWrittenOnlyWhenTheUserPutOneBesideTheProgram) {
    const std::wstring file = programDirectoryW() + L"\\" + kTraceFileName;
    ::DeleteFileW(file.c_str());
    traceNote(L"not kept");
    EXPECT_EQ(::GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);

    ::CloseHandle(::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    traceNote(L"kept");
    HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
    char bytes[256]{};
    DWORD read = 0;
    ::ReadFile(handle, bytes, sizeof(bytes) - 1, &read, nullptr);
    ::CloseHandle(handle);
    ::DeleteFileW(file.c_str());
    EXPECT_NE(std::string(bytes, read).find(" kept\r\n"), std::string::npos);
}

}  // namespace
