#pragma once
// The add-video command: the user picks an MP4 file, a video already in the library is
// refused, the user picks the cover in CoverCaptureWindow, and only with a cover is the
// video stored: the picture as the next numbered cover file, the record at the end of the
// record file.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr wchar_t kDuplicateVideoMessage[] = L"已有重复视频，请勿重复添加。";
// A chosen file whose path the system's code page cannot hold: the library stores paths
// in that code page, and such a video could never be played.
inline constexpr wchar_t kUnstorablePathMessage[] =
    L"无法添加这个视频：它的路径含有当前系统语言无法保存的字符。"
    L"请把视频移到名称中没有这些字符的文件夹，或给它改个名字，然后再添加。";
inline constexpr wchar_t kVideoFolder[] = L"D:\\LumoraResource";
inline constexpr wchar_t kVideoFileFilter[] = L"视频文件|*.mp4";

// Runs the whole command; `owner` owns the open-file dialog, the cover window and the
// message box, and `refreshLibraryList` runs after a video was stored. Returns once the
// user is done.
// While a video is being added (its cover window is open) another add is not started:
// the cover window comes to the front instead.
void onAddVideoCommand(HWND owner, const std::function<void()>& refreshLibraryList);

// Stores `coverImage` as a new cover file and appends the record (with an empty note).
// A video already in the library is refused with the duplicate message instead (the
// test runs again here, right before anything is written). True when the record was
// written; a cover that could not be written does not stop the record.
bool addVideoToLibrary(const std::string& videoPath, const std::vector<std::uint8_t>& coverImage,
                       HWND messageOwner = nullptr);
