// Writes that fail as they do for users: on a full disk and in a read-only folder. Both
// folders come from scripts/windows-tests.sh (it mounts a small and a read-only
// filesystem, which needs root); without them these cases are skipped.

#include "library/add_video.h"
#include "library/library_change.h"
#include "util/ansi_text.h"
#include "util/file_io.h"
#include "win/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<std::wstring> folderFromEnvironment(const wchar_t* name) {
    const wchar_t* value = ::_wgetenv(name);
    if (!value || !*value) return std::nullopt;
    return std::wstring(value);
}

// A folder on a filesystem that a filler file has filled to the last byte; the filler
// goes with the object.
class FullDisk {
public:
    explicit FullDisk(const std::wstring& smallDisk) : folder_(smallDisk) {
        const std::wstring filler = folder_.file(L"filler");
        file_ = ::CreateFileW(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        const std::string block(64 * 1024, 'f');
        for (size_t size = block.size(); size > 0; size /= 2) {
            DWORD written = 0;
            while (::WriteFile(file_, block.data(), static_cast<DWORD>(size), &written, nullptr) && written == size) {
            }
        }
        ::FlushFileBuffers(file_);
    }
    ~FullDisk() { ::CloseHandle(file_); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    TempFolder& folder() { return folder_; }
    // Whether a write of a few bytes still goes through.
    bool hasRoom() const {
        DWORD written = 0;
        return ::WriteFile(file_, "x", 1, &written, nullptr) && written == 1;
    }

private:
    TempFolder folder_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

class WriteFailure : public testing::Test {
protected:
    void SetUp() override {
        smallDisk = folderFromEnvironment(L"ZEPHYR_SMALL_DISK");
        readOnlyFolder = folderFromEnvironment(L"ZEPHYR_READ_ONLY_FOLDER");
        if (!smallDisk || !readOnlyFolder) {
            GTEST_SKIP() << "no small or read-only filesystem (scripts/windows-tests.sh mounts them when run as root)";
        }
    }

    std::optional<std::wstring> smallDisk, readOnlyFolder;
};

TEST_F(WriteFailure, OnAFullDiskTheOldFileStaysAndNoTemporaryFileIsLeft) {
    TempFolder prepared(*smallDisk);
    const std::wstring target = prepared.file(L"records");
    ASSERT_TRUE(replaceFileAtomically(target, "old records"));
    FullDisk disk(*smallDisk);
    ASSERT_FALSE(disk.hasRoom());

    EXPECT_FALSE(replaceFileAtomically(target, std::string(256 * 1024, 'n')));
    EXPECT_EQ(readWholeFile(target), "old records");
    EXPECT_EQ(prepared.listing(), L"records") << "a temporary file was left";
}

TEST_F(WriteFailure, InAReadOnlyFolderNothingIsWritten) {
    const std::wstring target = *readOnlyFolder + L"\\records";
    EXPECT_FALSE(replaceFileAtomically(target, "new"));
    EXPECT_EQ(::GetFileAttributesW(target.c_str()), INVALID_FILE_ATTRIBUTES);
}

// An add is all or nothing: on a full disk neither the cover nor the record is stored,
// nothing is left behind, and the user is told why.
TEST_F(WriteFailure, AnAddOnAFullDiskStoresNeitherCoverNorRecord) {
    TempFolder prepared(*smallDisk);
    const LibraryFiles files{prepared.file(L"records"), narrowToAnsi(prepared.file(L"covers"))};
    const std::string before = "splj@D:\\a.mp4@tpdz@" + files.coverFolder + "\\0.jpg@bznr@@";
    ASSERT_TRUE(replaceFileAtomically(files.recordFile, before));
    ASSERT_TRUE(::CreateDirectoryW(widenAnsi(files.coverFolder).c_str(), nullptr));
    FullDisk disk(*smallDisk);

    const AddResult result = storeVideo(files, "D:\\b.mp4", std::vector<std::uint8_t>(300 * 1024, 'B'));
    EXPECT_EQ(result.outcome, AddOutcome::failed);
    EXPECT_EQ(result.error, static_cast<unsigned long>(ERROR_DISK_FULL));
    EXPECT_EQ(readWholeFile(files.recordFile), before);
    EXPECT_EQ(prepared.listing(), L"covers records");
    EXPECT_EQ(TempFolder::listingOf(widenAnsi(files.coverFolder)), L"");
    EXPECT_EQ(libraryChangeFailedMessage(result.error), L"无法更改视频库：磁盘空间不足。");
}

TEST_F(WriteFailure, AnAddInAReadOnlyFolderStoresNothingAndSaysWhy) {
    const LibraryFiles files{*readOnlyFolder + L"\\records", narrowToAnsi(*readOnlyFolder + L"\\covers")};
    const AddResult result = storeVideo(files, "D:\\b.mp4", {'B', 'M'});
    EXPECT_EQ(result.outcome, AddOutcome::failed);
    EXPECT_EQ(result.error, static_cast<unsigned long>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(TempFolder::listingOf(*readOnlyFolder), L"");
    EXPECT_EQ(libraryChangeFailedMessage(result.error), L"无法更改视频库：程序所在的文件夹不允许写入。");
}

}  // namespace
