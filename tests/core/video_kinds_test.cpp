/*
 * Checks how the system's reported media types become a list of video extensions, and how that
 * list then drives the open dialog's filter and the test of a file name.
 */
#include "core/video_kinds.h"

#include <gtest/gtest.h>

TEST(VideoKinds, TheContainersTheSystemReports) {
    using List = std::vector<std::wstring>;
    struct Case {
        List mimeTypes, extensions;
    } cases[] = {
        {{}, {L".mp4", L".m4v", L".mov"}},  // MPEG-4 plays everywhere
        {{L"audio/mpeg", L"video/mp4"}, {L".mp4", L".m4v", L".mov"}},
        {{L"video/x-ms-wmv", L"VIDEO/AVI", L"video/x-matroska", L"video/webm", L"audio/x-wav"},
         {L".mp4", L".m4v", L".mov", L".wmv", L".avi", L".mkv", L".webm"}},
        {{L"video/x-ms-asf", L"video/3gpp", L"video/mp2t"}, {L".mp4", L".m4v", L".mov", L".wmv", L".3gp", L".ts"}},
        // By the extensions its handlers are registered for.
        {{L".MKV", L".avi", L".mp3", L".flac"}, {L".mp4", L".m4v", L".mov", L".avi", L".mkv"}},
    };
    // The result keeps a fixed order whatever the input's: ".MKV" before ".avi" still yields .avi,
    // then .mkv. Case is ignored and audio types add nothing.
    for (const Case& c : cases) EXPECT_EQ(videoExtensionsFor(c.mimeTypes), c.extensions);
}

TEST(VideoKinds, TheDialogListsEveryKindThenMp4Alone) {
    EXPECT_EQ(videoFileFilter({L".mp4", L".m4v", L".mov", L".mkv"}),
              L"所有视频文件|*.mp4;*.m4v;*.mov;*.mkv|MP4 视频文件|*.mp4");
}

// Only the end of the last path component counts: a folder called "v.mp4" does not make "sea" a
// video, and ".mp4" with no name before it is refused.
TEST(VideoKinds, AFileIsOfAKindByItsExtension) {
    const std::vector<std::wstring> kinds{L".mp4", L".mov"};
    struct Case {
        const wchar_t* name;
        bool video;
    } cases[] = {
        {L"D:\\v\\sea.mp4", true}, {L"SEA.MP4", true},  {L"clip.Mov", true},     {L"notes.txt", false},
        {L"mp4", false},           {L".mp4", false},    {L"sea.mp4.txt", false}, {L"D:\\v.mp4\\sea", false},
    };
    for (const Case& c : cases) EXPECT_EQ(hasVideoExtension(c.name, kinds), c.video) << c.name;
}
