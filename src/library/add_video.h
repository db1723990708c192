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
// A chosen file whose path the record file cannot hold: the library stores paths in the
// system's code page and without escaping, so a character outside it or a field marker
// of the record file would make the stored path another one, which could never be played.
inline constexpr wchar_t kUnstorablePathMessage[] =
    L"无法添加这个视频：它的路径含有当前系统语言无法保存的字符。"
    L"请把视频移到名称中没有这些字符的文件夹，或给它改个名字，然后再添加。";
// The start of the message for a write of the library that failed; the reason follows.
inline constexpr wchar_t kLibraryChangeFailedMessage[] = L"无法更改视频库：";
inline constexpr wchar_t kVideoFolder[] = L"D:\\LumoraResource";
inline constexpr wchar_t kVideoFileFilter[] = L"视频文件|*.mp4";

// Runs the whole command; `owner` owns the open-file dialog, the cover window and the
// message box, and `refreshLibraryList` runs after a video was stored. Returns once the
// user is done.
// While a video is being added (its cover window is open) another add is not started:
// the cover window comes to the front instead.
void onAddVideoCommand(HWND owner, const std::function<void()>& refreshLibraryList);

// Where the library's files are: the record file and the cover folder (ANSI text, as
// the records hold it).
struct LibraryFiles {
    std::wstring recordFile;
    std::string coverFolder;
};
// The program's own, in its folder.
LibraryFiles programLibraryFiles();

enum class AddOutcome { added, duplicate, failed };
struct AddResult {
    AddOutcome outcome = AddOutcome::failed;
    unsigned long error = 0;  // the Windows error when failed
};

// Stores `coverImage` as a new cover file and appends the record (with an empty note),
// both or neither (library/library_change.h). A video already in the library is not
// stored (the test runs again here, right before anything is written).
AddResult storeVideo(const LibraryFiles& files, const std::string& videoPath,
                     const std::vector<std::uint8_t>& coverImage);

// storeVideo in the program's folder, telling the user when the video is a duplicate or
// could not be stored (libraryChangeFailedMessage). True when it was stored.
bool addVideoToLibrary(const std::string& videoPath, const std::vector<std::uint8_t>& coverImage,
                       HWND messageOwner = nullptr);
