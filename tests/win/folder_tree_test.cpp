// Removing a test's folder tree: a tree deeper than MAX_PATH goes whole, and nothing
// outside it is touched, the current directory least of all (Wine's SHFileOperation
// emptied it).

#include "support/folder_tree.h"
#include "win/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

bool exists(const std::wstring& path) {
    return ::GetFileAttributesW((L"\\\\?\\" + path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Folders of 30 characters inside `base` until the tree is `length` characters deep,
// and a file in the deepest, as a video's folder far down a user's disk.
std::wstring makeDeepTree(const std::wstring& base, size_t length) {
    std::wstring folder = base;
    while (folder.size() < length) {
        folder += L"\\" + std::wstring(30, static_cast<wchar_t>(L'a' + folder.size() % 26));
        ::CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr);
    }
    const HANDLE file = ::CreateFileW((L"\\\\?\\" + folder + L"\\file.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    return folder;
}

// The current directory, put back when the case ends.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::wstring& path) {
        wchar_t saved[MAX_PATH * 2]{};
        ::GetCurrentDirectoryW(static_cast<DWORD>(std::size(saved)), saved);
        saved_ = saved;
        ::SetCurrentDirectoryW(path.c_str());
    }
    ~CurrentDirectory() { ::SetCurrentDirectoryW(saved_.c_str()); }

private:
    std::wstring saved_;
};

TEST(FolderTree, ATreeDeeperThanMaxPathGoesWholeAndNothingOutsideIt) {
    TempFolder outside;
    outside.writeFile(L"keep.txt", "keep");
    const CurrentDirectory inOutside(outside.path());
    TempFolder tree;
    const std::wstring deepest = makeDeepTree(tree.path(), 400);
    ASSERT_TRUE(exists(deepest + L"\\file.txt"));

    removeFolderTree(tree.path());

    EXPECT_FALSE(exists(tree.path()));
    EXPECT_EQ(outside.readFile(L"keep.txt"), "keep");
}

TEST(FolderTree, NothingIsRemovedForARelativePathOrADriveRoot) {
    TempFolder outside;
    outside.writeFile(L"keep.txt", "keep");
    const CurrentDirectory inOutside(outside.path());
    for (const wchar_t* path : {L"", L".", L"keep.txt", L"C:\\", L"C:"}) {
        removeFolderTree(path);
        EXPECT_EQ(outside.readFile(L"keep.txt"), "keep") << "after " << testing::PrintToString(std::wstring(path));
    }
}

}  // namespace
