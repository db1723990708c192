#pragma once
// The watchdog beside the program (src/watchdog/): when the program ends without its exit
// command (a crash, Task Manager) or stops answering, it has the shell paint the user's own
// wallpaper at once and starts the program again. The program starts it and tells it when
// the exit the user asked for begins; one watchdog serves the session, and a program that
// it started again finds it there.

#include "util/unique_handle.h"

// What the exit needs of the watchdog, held for the life of the process.
class WatchdogLink {
public:
    // Starts zephyrdesk-watchdog.exe from the program's folder, handing it this process to
    // wait on, unless a watchdog watches this session already (the one that started this
    // program again). A program without the watchdog beside it runs without (a trace line).
    static WatchdogLink start();

private:
    // The signal of the exit, open before the watchdog starts: an exit right after the
    // start still reaches it.
    UniqueKernelHandle exitBegun_;
};

// The exit command begins (menu, hotkey, end of session, the installer's request): from
// here on the watchdog starts the program no more, also if the exit breaks off.
void announceExitToWatchdog();
