// The longest the engine's calling (UI) thread is held while videos are opened, replaced,
// paused and played, and the engine is moved into a new host whose old one is destroyed,
// as the wallpaper does across a library and a shell restart (one engine for the life of
// the program). Every engine call and every message handled on
// that thread is timed; the longest of each, and the longest stretch in which the thread
// did not get back to its message loop, are printed. Goal: none longer than 16 ms (one
// frame at 60 Hz).
//
//   engine_ui_block_win [--rounds=20]

#include "process_figures_win.h"
#include "engine/aplayer.h"
#include "support/test_data.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace {

struct Longest {
    double callMs = 0;
    std::string call;
    double messageMs = 0;
    double loopGapMs = 0;
};

double nowMs() {
    LARGE_INTEGER frequency, counter;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

Longest longest;
double lastLoopMs = 0;

void timed(const char* name, const std::function<void()>& call) {
    const double start = nowMs();
    call();
    const double took = nowMs() - start;
    if (took > longest.callMs) {
        longest.callMs = took;
        longest.call = name;
    }
}

// A message loop for `milliseconds`, timing every message it handles and every return to it.
void loopFor(DWORD milliseconds) {
    const double end = nowMs() + milliseconds;
    lastLoopMs = nowMs();
    while (nowMs() < end) {
        ::MsgWaitForMultipleObjectsEx(0, nullptr, 5, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            const double start = nowMs();
            ::DispatchMessageW(&message);
            longest.messageMs = std::max(longest.messageMs, nowMs() - start);
        }
        const double now = nowMs();
        // The wait itself may take its full 5 ms; what goes beyond is the thread held.
        longest.loopGapMs = std::max(longest.loopGapMs, now - lastLoopMs - 5.0);
        lastLoopMs = now;
    }
}

int roundsOption() {
    for (const std::wstring& word : commandLineWords()) {
        if (word.rfind(L"--rounds=", 0) == 0) return std::max(1, _wtoi(word.c_str() + 9));
    }
    return 20;
}

}  // namespace

int main() {
    const int rounds = roundsOption();
    const std::string clips[] = {testDataPath("solid_orange_320x180_2s.mp4"), testDataPath("stripes_4to1_320x80_4s.mp4"),
                                 testDataPath("solid_teal_160x90_1s.mp4")};
    const auto makeHost = [] {
        return ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 640,
                                 360, nullptr, nullptr, nullptr, nullptr);
    };
    HWND host = makeHost();
    const double start = nowMs();
    APlayerHandle player = 0;
    timed("APlayer_Create", [&] { player = APlayer_Create(host, 0, 0, 640, 360, 0, 0, 0, 0, 0, 0, 0, 0); });
    for (int round = 0; round < rounds; ++round) {
        for (const std::string& clip : clips) {
            timed("APlayer_OpenA", [&] { APlayer_OpenA(player, clip.c_str()); });
            loopFor(700);
        }
        timed("APlayer_Pause", [&] { APlayer_Pause(player); });
        loopFor(300);
        timed("APlayer_Play", [&] { APlayer_Play(player); });
        loopFor(300);
        // The shell restarts: its window goes, with the engine's in it, and a new one comes.
        ::DestroyWindow(host);
        host = makeHost();
        timed("APlayer_SetParent", [&] { APlayer_SetParent(player, host, 0, 0, 640, 360); });
        loopFor(100);
    }
    timed("APlayer_Destroy", [&] { APlayer_Destroy(player); });
    std::printf("engine_ui_block: %d rounds of 3 opens, a pause, a play and a new host in %.0f s\n", rounds,
                (nowMs() - start) / 1000.0);
    std::printf("engine_ui_block: longest_call_ms=%.1f (%s) longest_message_ms=%.1f longest_loop_gap_ms=%.1f\n",
                longest.callMs, longest.call.c_str(), longest.messageMs, longest.loopGapMs);
    APlayer_WaitForShutdowns(3000);
    return 0;
}
