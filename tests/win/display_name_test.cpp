/*
 * Table-driven check that displayNameOf drops everything up to the last backslash and then the
 * last extension, so clip.part1.mp4 gives clip.part1 and the dot in some.folder plays no part.
 */
#include "library/display_name.h"

#include <gtest/gtest.h>

TEST(DisplayName, IsTheFileNameWithoutFolderAndExtension) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"D:\\v\\sea.mp4", "sea"},
        {"D:\\v\\clip.part1.mp4", "clip.part1"},
        {"D:\\v\\noext", "noext"},
        {"sea.mp4", "sea"},
        {"D:\\v\\", ""},
        {"", ""},
        {"C:\\clips\\rain.mp4", "rain"},
        {"D:\\some.folder\\movie", "movie"},
        {"\\\\server\\share\\a b.mp4", "a b"},
        {"D:\\v\\.mp4", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(displayNameOf(c.path), c.name) << c.path;
}
