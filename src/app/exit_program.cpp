#include "app/exit_program.h"

#include "app/watchdog_start.h"
#include "globals/globals.h"
#include "util/shell_wallpaper.h"
#include "util/trace.h"

#include <cstdlib>

namespace {

// A player's shut-down takes well under a second; one that takes longer hangs.
constexpr DWORD kPlayerShutdownWaitMs = 3000;

}  // namespace

void exitProgram() {
    // First of all: an exit that breaks off on its way (a player that crashes or hangs in
    // its shut-down) is still the user's, never undone by a start again.
    announceExitToWatchdog();
    globals().player.destroy();
    restoreShellWallpaper();
    // The players let go of their files on threads of their own. Once they are done the
    // process ends as usual; with one hung inside Media Foundation, the libraries'
    // unloading at the end could wait for it for ever, so the process ends without it.
    if (!APlayer_WaitForShutdowns(kPlayerShutdownWaitMs)) {
        traceNote(L"ending without waiting for a video player that hangs");
        ::TerminateProcess(::GetCurrentProcess(), 0);
    }
    // std::exit rather than ExitProcess: it runs the handlers registered with atexit,
    // releaseGlobals among them.
    std::exit(0);
}
