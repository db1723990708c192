// Paths of any length in the form Windows opens.

#include "util/file_io.h"
#include "win/temp_folder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

TEST(ExtendedLengthPath, LongFullPathsTakeTheFormWithoutALengthLimit) {
    const std::wstring deep = L"C:\\" + std::wstring(300, L'd') + L"\\v.mp4";
    struct Case {
        const char* situation;
        std::wstring path, expected;
    } cases[] = {
        {"short", L"C:\\v\\sea.mp4", L"C:\\v\\sea.mp4"},
        {"long", deep, L"\\\\?\\" + deep},
        {"long, with . and .. and /", L"C:\\x\\..\\" + std::wstring(300, L'd') + L"\\.\\v.mp4",
         L"\\\\?\\" + deep},
        {"long, on a server", L"\\\\server\\share\\" + std::wstring(300, L'd'),
         L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'd')},
        {"already in that form", L"\\\\?\\" + deep, L"\\\\?\\" + deep},
        {"long, relative", std::wstring(300, L'd'), std::wstring(300, L'd')},
    };
    for (const Case& c : cases) EXPECT_EQ(extendedLengthPath(c.path), c.expected) << c.situation;
}

TEST(ExtendedLengthPath, AFileDeeperThanMaxPathExists) {
    TempFolder folder;
    std::wstring path = folder.path();
    while (path.size() < 300) {
        path += L"\\" + std::wstring(40, L'p');
        ASSERT_TRUE(::CreateDirectoryW(extendedLengthPath(path).c_str(), nullptr));
    }
    EXPECT_TRUE(pathExists(path));
    EXPECT_FALSE(pathExists(path + L"\\missing.mp4"));
}

}  // namespace
