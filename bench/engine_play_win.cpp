// The engine's CPU and memory figures: one file played through the APlayer engine for a
// given time, in a top-level window or, with --child, in a child of one as the wallpaper
// is (compare with bare_mfplay_win and bare_media_engine_win), and the frames it drew a
// second, from the line the player writes to the trace when it lets the file go.
// Usage: engine_play_win <video file> <seconds> [width height] [--child]

#include "process_figures_win.h"
#include "engine/aplayer.h"
#include "util/ansi_text.h"
#include "util/file_io.h"
#include "util/trace.h"

#include <cstdio>
#include <cwchar>

int main() {
    const auto words = commandLineWords();
    if (words.size() < 3) {
        std::fprintf(stderr, "usage: engine_play_win <video file> <seconds> [width height]\n");
        return 2;
    }
    const DWORD playMs = static_cast<DWORD>(std::wcstoul(words[2].c_str(), nullptr, 10) * 1000);
    const int width = words.size() > 4 ? std::wcstol(words[3].c_str(), nullptr, 10) : 1280;
    const int height = words.size() > 4 ? std::wcstol(words[4].c_str(), nullptr, 10) : 720;

    const bool child = words.back() == L"--child";
    const char* name = child ? "engine_play_child" : "engine_play";
    wchar_t tempFolder[MAX_PATH]{};
    ::GetTempPathW(MAX_PATH, tempFolder);
    const std::wstring tracePath = std::wstring(tempFolder) + L"engine_play_trace.log";
    ::DeleteFileW(tracePath.c_str());
    redirectTraceFile(tracePath);
    HWND parent = child ? ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                                            0, width, height, nullptr, nullptr, nullptr, nullptr)
                        : nullptr;

    const double cpuAtStartMs = processCpuMs();
    const APlayerHandle player = APlayer_Create(parent, 0, 0, width, height, 0, 0, 0, 0, 0, 0, 0, 0);
    if (player == 0) {
        std::fprintf(stderr, "APlayer_Create failed\n");
        return 1;
    }
    APlayer_OpenA(player, narrowToAnsi(words[1]).c_str());
    runMessageLoopFor(playMs);
    const int state = APlayer_GetState(player);
    printProcessFigures(name, cpuAtStartMs, playMs);
    std::printf("%s: state=%d position_ms=%d\n", name, state, APlayer_GetPosition(player));
    APlayer_Destroy(player);
    APlayer_WaitForShutdowns(3000);
    printFramesDrawn(name, framesPerSecondInTrace(readWholeFile(tracePath)));
    ::DeleteFileW(tracePath.c_str());
    if (parent) ::DestroyWindow(parent);
    return state == APLAYER_PLAYING ? 0 : 1;
}
