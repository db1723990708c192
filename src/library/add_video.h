#pragma once
// The add-video command: the user picks video files (several at once if they like), or
// drops them and folders on MainWindow; a video already in the library, or a file of a
// kind the system cannot play, is refused; for each of the others in turn the user picks
// the cover in CoverCaptureWindow, and only with a cover is the video stored: the picture
// as the next numbered cover file, the record at the end of the record file.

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
// A chosen file of a kind that the system cannot play.
inline constexpr wchar_t kNotAVideoMessage[] = L"无法添加这个文件：它不是这台电脑可以播放的视频。";
// The headings of the one message that names what an add of several could not add.
inline constexpr wchar_t kDuplicateVideosHeading[] = L"这些视频已在视频库中，没有重复添加：";
inline constexpr wchar_t kNotVideosHeading[] = L"这些文件不是这台电脑可以播放的视频，没有添加：";
inline constexpr wchar_t kUnstorablePathsHeading[] = L"这些视频的路径含有当前系统语言无法保存的字符，没有添加：";
inline constexpr wchar_t kVideoFolder[] = L"D:\\LumoraResource";

// Runs the whole command; `owner` owns the open-file dialog, the cover window and the
// message box, and `refreshLibraryList` runs after a video was stored. Returns once the
// user is done.
// While a video is being added (its cover window is open) another add is not started:
// the cover window comes to the front instead.
void onAddVideoCommand(HWND owner, const std::function<void()>& refreshLibraryList);

// Adds the files one after another, each through the cover window as the command does
// (closing the window without a click passes over that one); `refreshLibraryList` runs
// after each video stored. What could not be added is named in one message at the end
// (for a single file: the message of its own). A write that fails ends the add with its
// message. Does nothing while another add is under way but bring its cover window up.
void addVideos(HWND owner, const std::vector<std::wstring>& paths, const std::function<void()>& refreshLibraryList);

// What was dropped, as files to add: each file as it is, and for each folder the videos
// directly in it (by kind, in the order of their names).
std::vector<std::wstring> droppedVideos(const std::vector<std::wstring>& dropped);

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
