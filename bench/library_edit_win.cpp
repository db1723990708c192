// A library of 500 videos with full-screen 4K covers (3840 × 2160 BMP files of 24 MB):
// the time to remove one video, to move one to another place, and to refresh MainWindow's
// tiles until those in view and two screens ahead have their pictures (the first
// refresh, which makes those covers' small copies, and later ones, which read only the
// copies), with MainWindow on the screen. bench/library_edit.sh runs it under Wine with
// the library's files in the disk cache and evicted from it.
//
//   library_edit_win make <folder> [count]   writes the library and its covers there
//   library_edit_win refresh|remove|move     one measurement, run from a copy of the
//                                            program in that folder (it reads its library
//                                            beside itself)

#include "app/library_tiles.h"
#include "app/main_window.h"
#include "core/record_file.h"
#include "cover_files_win.h"
#include "globals/globals.h"
#include "library/add_video.h"
#include "library/cover_files.h"
#include "library/library_edit.h"
#include "library/record_store.h"
#include "playback/playback_controller.h"
#include "support/shown_tiles.h"
#include "support/solid_bmp.h"
#include "util/ansi_text.h"
#include "util/program_dir.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCoverWidth4k = 3840, kCoverHeight4k = 2160;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int make(const std::wstring& folder, int count) {
    const std::wstring covers = folder + L"\\Shipintupinmulu";
    ::CreateDirectoryW(covers.c_str(), nullptr);
    std::string records;
    for (int i = 0; i < count; ++i) {
        const std::wstring cover = covers + L"\\" + std::to_wstring(i) + L".jpg";
        if (!replaceFileAtomically(cover, solidBmp(kCoverWidth4k, kCoverHeight4k, static_cast<std::uint8_t>(i * 37),
                                                   static_cast<std::uint8_t>(i * 11), static_cast<std::uint8_t>(255 - i)))) {
            std::printf("cannot write %ls\n", cover.c_str());
            return 1;
        }
        if (i > 0) records += "\r\n";
        records += formatRecord("D:\\Videos\\scene " + std::to_string(i) + ".mp4", narrowToAnsi(cover), "");
    }
    return replaceFileAtomically(folder + L"\\chengxupeizhishipinwenjian.peizhi", records) ? 0 : 1;
}

// MainWindow on screen with the pictures of the tiles in view and of two screens ahead in
// place, and how long that took.
struct Tiles {
    MainWindow window;
    double refreshMs = 0;
    int pictures = 0;

    Tiles() {
        showMainWindow(window);
        const auto start = Clock::now();
        refreshLibraryList(window);
        MSG message;
        while (window.thumbnails().busy()) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
        }
        refreshMs = msSince(start);
        for (int position = 1; position <= window.list().itemCount(); ++position) {
            pictures += window.list().itemImage(position) != I_IMAGENONE;
        }
    }
};

int measureRefresh() {
    Tiles tiles;
    std::printf("  refresh: %.0f ms until the tiles in view and two screens ahead had their pictures (%d of %d "
                "tiles)\n",
                tiles.refreshMs, tiles.pictures, tiles.window.list().itemCount());
    return tiles.pictures > 0 && tilesShownWithoutPicture(tiles.window.list()) == 0 ? 0 : 1;
}

// A change as the menu or a drag makes it: the record file rewritten, then the tiles.
int measureChange(bool remove) {
    Tiles tiles;
    const int count = tiles.window.list().itemCount();
    const int position = count / 2;
    // The script may evict the library's files from the disk cache now, as hours of
    // running would, and says when it is done by making this file.
    if (const wchar_t* go = ::_wgetenv(L"ZEPHYR_BENCH_GO_FILE")) {
        std::printf("ready\n");
        std::fflush(stdout);
        while (::GetFileAttributesW(go) == INVALID_FILE_ATTRIBUTES) ::Sleep(50);
    }
    const auto start = Clock::now();
    const EditResult result = remove ? removeVideo(programLibraryFiles(), loadedVideo(position))
                                     : moveVideo(programLibraryFiles(), loadedVideo(position), 2);
    const double fileMs = msSince(start);
    if (remove) {
        showLibraryChange(tiles.window, [position](IconListView& list) { list.removeItem(position); });
        onVideoRemoved(position);
    } else {
        showLibraryChange(tiles.window, [position](IconListView& list) { list.moveItem(position, 2); });
        onVideoMoved(position, 2);
    }
    ::UpdateWindow(tiles.window.list().handle());
    const double ms = msSince(start);
    std::printf("  %s video %d of %d: %.1f ms, of which the files %.1f ms (%s), %d tiles now\n",
                remove ? "remove" : "move to 2", position, count, ms, fileMs,
                remove ? "the record file replaced, the cover and its copy removed" : "the record file replaced",
                tiles.window.list().itemCount());
    return result.outcome == EditOutcome::changed ? 0 : 1;
}

}  // namespace

int main() {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    int result = 2;
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"make" && argc >= 3) result = make(argv[2], argc > 3 ? std::stoi(argv[3]) : 500);
    if (mode == L"refresh") result = measureRefresh();
    if (mode == L"remove" || mode == L"move") result = measureChange(mode == L"remove");
    if (result == 2) std::printf("usage: library_edit_win make <folder> [count] | refresh | remove | move\n");
    std::fflush(stdout);
    ::LocalFree(argv);
    return result;
}
