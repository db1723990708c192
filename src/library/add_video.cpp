#include "library/add_video.h"

#include "globals/globals.h"
#include "library/cover_capture_window.h"
#include "library/cover_files.h"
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

void createThumbnailFolder(const std::string& folder) {
    if (!::CreateDirectoryW(widenAnsi(folder).c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        traceLastError(L"creating the cover folder " + widenAnsi(folder));
    }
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
    if (!storable) {
        traceNote(L"not added, its path does not fit the ANSI code page: " + chosen);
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

    if (g.coverCaptured == 1 && !g.coverImage.empty()) {
        addVideoToLibrary(path, g.coverImage, owner);
        if (refreshLibraryList) refreshLibraryList();
    }
}

bool addVideoToLibrary(const std::string& videoPath, const std::vector<std::uint8_t>& coverImage,
                       HWND messageOwner) {
    if (isVideoInLibrary(videoPath)) {
        showDuplicateVideoMessage(messageOwner);
        return false;
    }
    const std::string folder = thumbnailFolder();
    createThumbnailFolder(folder);
    const std::string coverPath = newCoverPath(folder);
    storeCoverPicture(coverPath, coverImage);  // a failure is traced; the record goes in all the same
    return appendRecord(videoPath, coverPath, "");
}
