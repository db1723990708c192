#include "library/add_video.h"

#include "globals/globals.h"
#include "library/cover_capture_window.h"
#include "core/record_file.h"
#include "library/cover_files.h"
#include "library/library_change.h"
#include "library/open_file_dialog.h"
#include "library/record_store.h"
#include "library/video_kinds.h"
#include "util/ansi_text.h"
#include "util/file_io.h"
#include "util/unique_handle.h"
#include "util/trace.h"

#include <algorithm>
#include <optional>

namespace {

void showMessage(HWND owner, const wchar_t* text) { ::MessageBoxW(owner, text, L"ZephyrDesk", MB_OK); }


// The cover window of the add under way, brought to the front.
void raiseOpenCoverWindow() {
    const HWND open = ::FindWindowW(CoverCaptureWindow::kClassName, nullptr);
    if (open && ::GetWindowThreadProcessId(open, nullptr) == ::GetCurrentThreadId()) ::SetForegroundWindow(open);
}

// The Windows error, 0 when the folder is there.
unsigned long createThumbnailFolder(const std::string& folder) {
    const std::wstring path = widenAnsi(folder);
    if (::CreateDirectoryW(path.c_str(), nullptr)) return 0;
    const DWORD error = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return 0;
    }
    ::SetLastError(error);
    traceLastError(L"creating the cover folder " + path);
    return error;
}

}  // namespace

namespace {

// What an add of several videos could not add, told once at the end.
struct AddReport {
    std::vector<std::wstring> duplicates, notVideos, unstorable;
    bool empty() const { return duplicates.empty() && notVideos.empty() && unstorable.empty(); }
};

std::wstring fileNameOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

void appendNames(std::wstring& text, const wchar_t* heading, const std::vector<std::wstring>& paths) {
    if (paths.empty()) return;
    constexpr size_t kNamesShown = 10;
    if (!text.empty()) text += L"\n\n";
    text += heading;
    for (size_t i = 0; i < paths.size() && i < kNamesShown; ++i) text += L"\n    " + fileNameOf(paths[i]);
    if (paths.size() > kNamesShown) {
        text += L"\n    ……以及另外 " + std::to_wstring(paths.size() - kNamesShown) + L" 个";
    }
}

std::wstring reportText(const AddReport& report) {
    std::wstring text;
    appendNames(text, kDuplicateVideosHeading, report.duplicates);
    appendNames(text, kNotVideosHeading, report.notVideos);
    appendNames(text, kUnstorablePathsHeading, report.unstorable);
    return text;
}

// The one message for a single file, as the command always gave it.
const wchar_t* singleFileMessage(const AddReport& report) {
    if (!report.duplicates.empty()) return kDuplicateVideoMessage;
    if (!report.notVideos.empty()) return kNotAVideoMessage;
    return kUnstorablePathMessage;
}

// Files that the library cannot take, noted in the report; the path as the record file
// holds it otherwise.
std::optional<std::string> takeablePath(const std::wstring& chosen, AddReport& report) {
    const std::optional<std::string> storable = narrowToAnsiExactly(chosen);
    if (!storable || !fitsRecordField(*storable, systemAnsiCodec())) {
        traceNote(L"not added, the record file cannot hold its path: " + chosen);
        report.unstorable.push_back(chosen);
        return std::nullopt;
    }
    if (!isPlayableVideoKind(chosen)) {
        traceNote(L"not added, not a kind of video the system plays: " + chosen);
        report.notVideos.push_back(chosen);
        return std::nullopt;
    }
    if (isVideoInLibrary(*storable)) {
        report.duplicates.push_back(chosen);
        return std::nullopt;
    }
    return storable;
}

}  // namespace

void onAddVideoCommand(HWND owner, const std::function<void()>& refreshLibraryList) {
    // One add at a time: MainWindow stays usable (on another monitor) while the cover
    // window is open, and the two adds would share one cover.
    if (!globals().pendingVideoPath.empty()) {
        raiseOpenCoverWindow();
        return;
    }
    const std::vector<std::wstring> chosen =
        showOpenFilesDialog(owner, std::wstring(kVideoFolder), kOpenFileDialogTitle, playableVideoFilter(), true);
    addVideos(owner, chosen, refreshLibraryList);
}

void addVideos(HWND owner, const std::vector<std::wstring>& paths, const std::function<void()>& refreshLibraryList) {
    if (paths.empty()) return;
    if (!globals().pendingVideoPath.empty()) {
        raiseOpenCoverWindow();
        return;
    }
    AddReport report;
    for (size_t i = 0; i < paths.size(); ++i) {
        // The same file twice in one add is one video.
        if (std::find(paths.begin(), paths.begin() + static_cast<std::ptrdiff_t>(i), paths[i]) !=
            paths.begin() + static_cast<std::ptrdiff_t>(i)) {
            continue;
        }
        const std::optional<std::string> path = takeablePath(paths[i], report);
        if (!path) continue;

        AppGlobals& g = globals();
        g.coverCaptured = 0;
        std::vector<std::uint8_t>().swap(g.coverImage);
        g.pendingVideoPath = *path;
        showCoverCaptureWindow(owner);
        g.pendingVideoPath.clear();
        // A cover window closed without a click passes over that video.
        if (g.coverCaptured != 1 || g.coverImage.empty()) continue;

        const AddResult result = storeVideo(programLibraryFiles(), *path, g.coverImage);
        if (result.outcome == AddOutcome::duplicate) report.duplicates.push_back(paths[i]);
        if (result.outcome == AddOutcome::failed) {
            // What failed for this one would fail for the rest: the add ends here.
            traceNote(L"the video was not added: " + paths[i]);
            showMessage(owner, libraryChangeFailedMessage(result.error).c_str());
            break;
        }
        // The list mirrors the record file, which a failed add leaves as it was.
        if (result.outcome == AddOutcome::added && refreshLibraryList) refreshLibraryList();
    }
    if (report.empty()) return;
    showMessage(owner, paths.size() == 1 ? singleFileMessage(report) : reportText(report).c_str());
}

std::vector<std::wstring> droppedVideos(const std::vector<std::wstring>& dropped) {
    std::vector<std::wstring> videos;
    for (const std::wstring& path : dropped) {
        const DWORD attributes = ::GetFileAttributesW(extendedLengthPath(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            videos.push_back(path);
            continue;
        }
        // A folder: the videos directly in it, by name.
        std::vector<std::wstring> inFolder;
        WIN32_FIND_DATAW entry{};
        UniqueFindHandle search(::FindFirstFileW((path + L"\\*").c_str(), &entry));
        if (search) {
            do {
                const std::wstring name = entry.cFileName;
                if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && isPlayableVideoKind(name)) {
                    inFolder.push_back((path.back() == L'\\' ? path : path + L'\\') + name);
                }
            } while (::FindNextFileW(search.get(), &entry));
        }
        std::sort(inFolder.begin(), inFolder.end(), [](const std::wstring& a, const std::wstring& b) {
            return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                          TRUE) == CSTR_LESS_THAN;
        });
        videos.insert(videos.end(), inFolder.begin(), inFolder.end());
    }
    return videos;
}

LibraryFiles programLibraryFiles() { return {recordFilePath(), thumbnailFolder()}; }

AddResult storeVideo(const LibraryFiles& files, const std::string& videoPath,
                     const std::vector<std::uint8_t>& coverImage) {
    if (isVideoInLibrary(files.recordFile, videoPath)) return {AddOutcome::duplicate};
    if (const unsigned long error = createThumbnailFolder(files.coverFolder)) return {AddOutcome::failed, error};
    // The cover takes its number only with the record: it is written under a temporary
    // name first and moved into place once the record is in.
    const std::string coverPath = newCoverPath(files.coverFolder);
    LibraryChange change(files.recordFile);
    const bool stored =
        change.addFile(widenAnsi(coverPath), std::string_view(reinterpret_cast<const char*>(coverImage.data()),
                                                              coverImage.size())) &&
        stageAppendedRecord(change, videoPath, coverPath, "") && change.commit();
    if (!stored) return {AddOutcome::failed, change.error()};
    return {AddOutcome::added};
}
