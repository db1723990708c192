#include "library/add_video.h"

#include "globals/globals.h"
#include "library/cover_capture_window.h"
#include "core/record_file.h"
#include "library/cover_files.h"
#include "library/library_change.h"
#include "library/open_file_dialog.h"
#include "library/record_store.h"
#include "util/ansi_text.h"
#include "util/trace.h"

namespace {

void showMessage(HWND owner, const wchar_t* text) { ::MessageBoxW(owner, text, L"ZephyrDesk", MB_OK); }

void showDuplicateVideoMessage(HWND owner) { showMessage(owner, kDuplicateVideoMessage); }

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

void onAddVideoCommand(HWND owner, const std::function<void()>& refreshLibraryList) {
    // One add at a time: MainWindow stays usable (on another monitor) while the cover
    // window is open, and the two adds would share one cover.
    if (!globals().pendingVideoPath.empty()) {
        raiseOpenCoverWindow();
        return;
    }
    const std::wstring chosen = showOpenFileDialog(owner, std::wstring(kVideoFolder), kOpenFileDialogTitle,
                                                   kVideoFileFilter, true);
    if (chosen.empty()) return;
    const std::optional<std::string> storable = narrowToAnsiExactly(chosen);
    if (!storable || !fitsRecordField(*storable, systemAnsiCodec())) {
        traceNote(L"not added, the record file cannot hold its path: " + chosen);
        showMessage(owner, kUnstorablePathMessage);
        return;
    }
    const std::string& path = *storable;
    if (isVideoInLibrary(path)) {
        showDuplicateVideoMessage(owner);
        return;
    }

    AppGlobals& g = globals();
    g.coverCaptured = 0;
    std::vector<std::uint8_t>().swap(g.coverImage);
    g.pendingVideoPath = path;
    showCoverCaptureWindow(owner);
    g.pendingVideoPath.clear();

    // The list mirrors the record file, which a failed add leaves as it was.
    if (g.coverCaptured == 1 && !g.coverImage.empty() && addVideoToLibrary(path, g.coverImage, owner) &&
        refreshLibraryList) {
        refreshLibraryList();
    }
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

bool addVideoToLibrary(const std::string& videoPath, const std::vector<std::uint8_t>& coverImage,
                       HWND messageOwner) {
    const AddResult result = storeVideo(programLibraryFiles(), videoPath, coverImage);
    if (result.outcome == AddOutcome::duplicate) showDuplicateVideoMessage(messageOwner);
    if (result.outcome == AddOutcome::failed) {
        traceNote(L"the video was not added: " + widenAnsi(videoPath));
        showMessage(messageOwner, libraryChangeFailedMessage(result.error).c_str());
    }
    return result.outcome == AddOutcome::added;
}
