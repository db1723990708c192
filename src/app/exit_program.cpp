#include "app/exit_program.h"

#include "app/globals.h"
#include "desktop/wallpaper.h"

#include <cstdlib>

void exitProgram() {
    globals().player.destroy();
    refreshWallpaperWorker();
    // std::exit rather than ExitProcess: it runs the handlers registered with atexit,
    // releaseGlobals among them.
    std::exit(0);
}
