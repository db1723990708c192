#include "app/exit_program.h"

#include "desktop/wallpaper_host.h"
#include "globals/globals.h"

#include <cstdlib>

void exitProgram() {
    globals().player.destroy();
    restoreShellWallpaper();
    // std::exit rather than ExitProcess: it runs the handlers registered with atexit,
    // releaseGlobals among them.
    std::exit(0);
}
