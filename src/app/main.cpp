#include "app/main_window.h"
#include "app/single_instance.h"
#include "app/startup.h"
#include "app/watchdog_start.h"
#include "globals/globals.h"
#include "playback/control_panel.h"
#include "util/crash_report.h"
#include "util/dll_search.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <cstdlib>

// The command line is not read: the program has no options.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    restrictDllSearch();
    installCrashReport();

    const SingleInstance instance;
    if (!instance.isFirst()) {
        activateRunningInstance();
        return 0;
    }
    // Before anything of the wallpaper exists: a crash at start is caught as well.
    const WatchdogLink watchdog = WatchdogLink::start();

    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    initGlobals();
    std::atexit(releaseGlobals);

    MainWindow mainWindow;
    ControlPanel controlPanel;
    connectProgram(mainWindow, controlPanel);
    mainWindow.create();

    // MainWindow refuses to close, so in practice the loop only ends with the exit
    // command, which ends the process from inside it.
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
