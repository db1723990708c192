#include "core/file_dialog_filter.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

TEST(FileDialogFilter, EveryBarEndsAPieceAndTheListEndsInTwoNuls) {
    struct Case {
        std::wstring filter, buffer;
    } cases[] = {
        {L"视频文件|*.mp4", L"视频文件\0*.mp4\0\0"s},
        {L"所有文件(*.*)|*.*", L"所有文件(*.*)\0*.*\0\0"s},
        {L"Video|*.mp4|All|*.*", L"Video\0*.mp4\0All\0*.*\0\0"s},
        {L"Video|*.mp4;*.m4v", L"Video\0*.mp4;*.m4v\0\0"s},
        {L"", L"\0\0"s},
        {L"a||b", L"a\0\0b\0\0"s},   // an empty piece stays a piece
        {L"a|b|", L"a\0b\0\0\0"s},  // so does the one after a final bar
    };
    for (const Case& c : cases) EXPECT_EQ(fileDialogFilterBuffer(c.filter), c.buffer);
}

TEST(FileDialogFilter, TheChosenFilesAreOnePathOrAFolderAndItsNames) {
    using Paths = std::vector<std::wstring>;
    struct Case {
        std::wstring buffer;
        Paths paths;
    } cases[] = {
        {L"C:\\v\\sea.mp4\0\0"s, {L"C:\\v\\sea.mp4"}},
        {L"C:\\v\0sea.mp4\0rain.mov\0\0"s, {L"C:\\v\\sea.mp4", L"C:\\v\\rain.mov"}},
        {L"C:\\\0sea.mp4\0rain.mov\0\0"s, {L"C:\\sea.mp4", L"C:\\rain.mov"}},  // a drive's root ends in "\"
        {L"\0\0"s, {}},
        {L""s, {}},
        {L"C:\\v\\unterminated"s, {L"C:\\v\\unterminated"}},
    };
    for (const Case& c : cases) EXPECT_EQ(fileDialogChoice(c.buffer), c.paths);
}
