#include "support/program_state_reset.h"

#include "engine/aplayer.h"
#include "globals/globals.h"
#include "playback/playback_controller.h"
#include "util/trace.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

constexpr DWORD kShutdownWaitMs = 3000;

std::vector<std::function<void()>>& extraResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

void resetProgramState() {
    AppGlobals& g = globals();
    // What the globals name goes before them: an engine left behind would go on
    // notifying, and a hotkey would stay taken.
    if (g.playerHandle) g.player.destroy();
    for (const HotkeyEntry& entry : g.hotkeyTable) ::UnregisterHotKey(entry.window, entry.id);
    resetPlaybackController();
    initGlobals();
    redirectTraceFile({});
    for (const std::function<void()>& reset : extraResets()) reset();
}

class ProgramStateReset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { resetProgramState(); }
    void OnTestEnd(const testing::TestInfo&) override { resetProgramState(); }
    // As the program does at its exit: players let go still shut down on their own
    // threads, and 64-bit Wine 8 crashes (SIGSEGV in its system-call entry) when the
    // process is ended while such threads are busy.
    void OnTestProgramEnd(const testing::UnitTest&) override { APlayer_WaitForShutdowns(kShutdownWaitMs); }
};

// Registered when the program starts, before any case runs.
const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ProgramStateReset);
    return true;
}();

}  // namespace

void addStateReset(std::function<void()> reset) { extraResets().push_back(std::move(reset)); }
