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
inline constexpr char kVideoFolder[] = "D:\\LumoraResource";
inline constexpr wchar_t kVideoFileFilter[] = L"视频文件|*.mp4";

// Runs the whole command; `owner` owns the open-file dialog and the message box, and
// `refreshLibraryList` runs after a video was stored. Returns once the user is done.
void onAddVideoCommand(HWND owner, const std::function<void()>& refreshLibraryList);

// Stores `coverImage` as a new cover file and appends the record (with an empty note).
// A video already in the library is refused with the duplicate message instead (the
// test runs again here, right before anything is written). True when the record was
// written; a cover that could not be written does not stop the record.
bool addVideoToLibrary(const std::string& videoPath, const std::vector<std::uint8_t>& coverImage,
                       HWND messageOwner = nullptr);
