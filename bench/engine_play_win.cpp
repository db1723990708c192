// The engine's CPU and memory figures: one file played through the APlayer engine in a
// top-level window for a given time (compare with bare_mfplay_win).
// Usage: engine_play_win <video file> <seconds> [width height]

#include "process_figures_win.h"
#include "engine/aplayer.h"
#include "util/ansi_text.h"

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

    const double cpuAtStartMs = processCpuMs();
    const APlayerHandle player = APlayer_Create(nullptr, 0, 0, width, height, 0, 0, 0, 0, 0, 0, 0, 0);
    if (player == 0) {
        std::fprintf(stderr, "APlayer_Create failed\n");
        return 1;
    }
    APlayer_OpenA(player, narrowToAnsi(words[1]).c_str());
    runMessageLoopFor(playMs);
    const int state = APlayer_GetState(player);
    printProcessFigures("engine_play", cpuAtStartMs, playMs);
    std::printf("engine_play: state=%d position_ms=%d\n", state, APlayer_GetPosition(player));
    APlayer_Destroy(player);
    return state == APLAYER_PLAYING ? 0 : 1;
}
