// Filling MainWindow's tiles from a library of 10 and of 100 full-screen covers
// (1920 × 1080 BMP files of about 6 MB): milliseconds per cover until every tile has its
// picture, peak memory, and the longest time the UI thread was blocked meanwhile
// (measured by a 10 ms timer that records its own lateness). Beside it, in the same
// run, the floor: reading, WIC-decoding and scaling the same files alone, in a loop.
// Then libraries of 500 and 5,000 videos with small covers at 96 and 192 DPI: the
// private bytes after a refresh, and while MainWindow is paged through to its last tile
// a screen at a time, how many tiles came into view before their picture and how long
// the slowest screen waited for its pictures (the first paging makes the covers' small
// copies; the figures are those of the pagings after it).
// Each measurement runs in a child process of its own, so that its memory is its own.
//
//   library_refresh_win                      runs everything and prints the figures
//   library_refresh_win paging               the paging figures alone
//   library_refresh_win floor|refresh <n>    one measurement (internal), run from the
//   library_refresh_win page <n> <ms>        folder that holds the library and covers

#include "app/library_tiles.h"
#include "app/main_window.h"
#include "core/record_file.h"
#include "cover_files_win.h"
#include "globals/globals.h"
#include "library/record_store.h"
#include "support/folder_tree.h"
#include "support/log_pixels.h"
#include "support/message_wait.h"
#include "support/process_counts.h"
#include "support/shown_tiles.h"
#include "util/ansi_text.h"
#include "util/image_decode.h"
#include "util/program_dir.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr UINT kTimerPeriodMs = 10;
constexpr double kIdleProbeMs = 3000;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<std::wstring> coverPathsHere(int count) {
    std::vector<std::wstring> paths;
    for (int i = 0; i < count; ++i) paths.push_back(programDirectoryW() + L"\\" + std::to_wstring(i) + L".jpg");
    return paths;
}

int measureFloor(int count) {
    const std::size_t startSet = workingSetBytes(false);
    const auto start = Clock::now();
    for (const std::wstring& path : coverPathsHere(count)) {
        const std::string bytes = readWholeFile(path);
        const UniqueBitmap thumbnail = decodeImage(bytes.data(), bytes.size(), kThumbnailWidth, kThumbnailHeight);
        if (!thumbnail) std::printf("  cover %ls did not decode\n", path.c_str());
    }
    const double ms = msSince(start);
    std::printf("  floor   (read + decode + scale, %3d covers): %6.1f ms per cover, peak %6.1f MB above start\n",
                count, ms / count, megabytes(workingSetBytes(true) - startSet));
    return 0;
}

double privateMb() { return processCounts(::GetCurrentProcess()).privateMb; }

int heldPictures() { return ::ImageList_GetImageCount(globals().thumbnailImageList.get()); }

void pumpWhileLoading(MainWindow& window) {
    pumpUntil([&window] { return !window.thumbnails().busy(); }, 600000);
}


// The longest stretch between two timer ticks, less the period: how long the UI thread
// could not answer.
struct LatenessProbe {
    static inline Clock::time_point lastTick;
    static inline double longestBlockMs = 0;
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        const auto now = Clock::now();
        const double gap = std::chrono::duration<double, std::milli>(now - lastTick).count();
        longestBlockMs = std::max(longestBlockMs, gap - kTimerPeriodMs);
        lastTick = now;
    }
};

int measureRefresh(int count) {
    MainWindow window;
    showMainWindow(window);
    const std::size_t startSet = workingSetBytes(false);

    LatenessProbe::lastTick = Clock::now();
    const UINT_PTR timer = ::SetTimer(nullptr, 0, kTimerPeriodMs, LatenessProbe::tick);
    // The same probe on an idle thread first: what the machine's scheduling costs alone.
    MSG message;
    for (const auto idleStart = Clock::now(); msSince(idleStart) < kIdleProbeMs;) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    }
    const double idleBlockMs = LatenessProbe::longestBlockMs;
    LatenessProbe::longestBlockMs = 0;
    const auto start = Clock::now();
    refreshLibraryList(window);
    const double refreshCallMs = msSince(start);
    // The longest a single message kept the thread: the program's own share of a block,
    // apart from time the thread waited for a processor.
    double longestMessageMs = 0;
    while (window.thumbnails().busy()) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            const auto handled = Clock::now();
            ::DispatchMessageW(&message);
            longestMessageMs = std::max(longestMessageMs, msSince(handled));
        }
    }
    const double ms = msSince(start);
    ::KillTimer(nullptr, timer);

    // The tiles in view and those two screens ahead get theirs.
    int pictures = 0;
    for (int position = 1; position <= count; ++position) pictures += window.list().itemImage(position) != I_IMAGENONE;
    std::printf("  refresh (tiles with pictures,    %3d covers): %6.1f ms per picture, peak %6.1f MB above start; "
                "UI thread blocked at most %.0f ms (the refresh call %.0f ms, the longest message %.0f ms; "
                "idle, the same probe saw %.0f ms); %d pictures (those in view and two screens ahead)\n",
                count, ms / std::max(1, pictures), megabytes(workingSetBytes(true) - startSet),
                std::max(LatenessProbe::longestBlockMs, refreshCallMs), refreshCallMs, longestMessageMs, idleBlockMs,
                pictures);
    return pictures > 0 && tilesShownWithoutPicture(window.list()) == 0 ? 0 : 1;
}

// MainWindow on screen with `count` tiles, paged through to the last tile a screen at a
// time, `pageMs` apart (a user reading each screen, or holding Page Down).
int measurePaging(int count, int pageMs) {
    MainWindow window;
    showMainWindow(window);
    pumpFor(200);
    const double startMb = privateMb();
    const auto start = Clock::now();
    refreshLibraryList(window);
    pumpWhileLoading(window);
    const double refreshMs = msSince(start);
    const double refreshedMb = privateMb() - startMb;
    const int refreshedPictures = heldPictures();

    IconListView& list = window.list();
    RECT client{};
    ::GetClientRect(list.handle(), &client);
    const auto missing = [&list] { return tilesShownWithoutPicture(list); };
    int screens = 0, late = 0;
    double longestWaitMs = 0, mostMb = refreshedMb;
    int mostPictures = refreshedPictures;
    while (list.tilesShown().last < count) {
        ListView_Scroll(list.handle(), 0, client.bottom);
        ::UpdateWindow(list.handle());
        ++screens;
        late += missing();
        const auto drawn = Clock::now();
        pumpUntil([&] { return missing() == 0; }, 60000);
        longestWaitMs = std::max(longestWaitMs, msSince(drawn));
        pumpFor(static_cast<DWORD>(pageMs));
        mostMb = std::max(mostMb, privateMb() - startMb);
        mostPictures = std::max(mostPictures, heldPictures());
    }
    std::printf("  %4d tiles, %3d DPI, %3d ms a screen: refresh %6.0f ms, private bytes +%6.1f MB, %4d pictures "
                "held; paged through %3d screens: %4d tiles came into view before their picture, the longest wait "
                "%4.0f ms; at most +%6.1f MB and %4d pictures\n",
                count, window.dpi(), pageMs, refreshMs, refreshedMb, refreshedPictures, screens,
                late, longestWaitMs, mostMb, mostPictures);
    return 0;
}

void writeLibraryHere(const std::wstring& folder, int count) {
    std::string records;
    for (int i = 0; i < count; ++i) {
        if (i > 0) records += "\r\n";
        records += formatRecord("D:\\Videos\\scene " + std::to_string(i) + ".mp4",
                                narrowToAnsi(folder + L"\\" + std::to_wstring(i) + L".jpg"), "");
    }
    replaceFileAtomically(folder + L"\\chengxupeizhishipinwenjian.peizhi", records);
}

int runFullScreenCovers() {
    int failures = 0;
    for (const int count : {10, 100}) {
        const std::wstring folder = makeBenchFolder(L"zephyr-refresh-");
        writeCovers(folder, count);
        writeLibraryHere(folder, count);
        // The program reads its library beside its executable: run a copy from there.
        const std::wstring copy = folder + L"\\library_refresh_win.exe";
        ::CopyFileW(ownPath().c_str(), copy.c_str(), FALSE);
        std::printf("%d covers of %dx%d:\n", count, kCoverWidth, kCoverHeight);
        std::fflush(stdout);
        failures += runAndWait(copy, L"floor " + std::to_wstring(count)) != 0;
        failures += runAndWait(copy, L"refresh " + std::to_wstring(count)) != 0;
        removeBenchFolder(folder);
    }
    std::printf("goals: refresh per picture <= 1.5 x floor per cover; UI thread blocked <= 100 ms\n");
    return failures;
}

int runPaging() {
    int failures = 0;
    for (const DWORD dpi : {96u, 192u}) {
        const ScopedLogPixels setting(dpi);
        for (const int count : {500, 5000}) {
            const std::wstring folder = makeBenchFolder(L"zephyr-paging-");
            writeCovers(folder, count, 64, 36);
            writeLibraryHere(folder, count);
            const std::wstring copy = folder + L"\\library_refresh_win.exe";
            ::CopyFileW(ownPath().c_str(), copy.c_str(), FALSE);
            std::printf("%d videos with covers of 64x36 at %lu DPI (the first paging makes the covers' copies):\n", count,
                        dpi);
            std::fflush(stdout);
            for (const int pageMs : {0, 150, 30}) {
                failures += runAndWait(copy, L"page " + std::to_wstring(count) + L" " + std::to_wstring(pageMs)) != 0;
            }
            removeFolderTree(folder);
        }
    }
    std::printf("goals: private bytes bounded whatever the library's size; no tile in view without its picture\n");
    return failures;
}

}  // namespace

int main() {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    int result = 0;
    if (argc == 4 && std::wstring(argv[1]) == L"page") {
        result = measurePaging(std::stoi(argv[2]), std::stoi(argv[3]));
    } else if (argc == 3) {
        const std::wstring mode = argv[1];
        const int count = std::stoi(argv[2]);
        result = mode == L"floor" ? measureFloor(count) : measureRefresh(count);
    } else if (argc == 2 && std::wstring(argv[1]) == L"paging") {
        result = runPaging();
    } else {
        result = runFullScreenCovers() + runPaging();
    }
    std::fflush(stdout);
    ::LocalFree(argv);
    return result;
}
