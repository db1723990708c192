#pragma once
// The watchdog's work for the session. It waits on the program's process and asks its
// MainWindow now and then whether it still answers. When the program ends without its exit
// command (a crash, Task Manager) or has not answered for kUnansweredLimitMs (then it ends
// it itself), it has the shell paint the user's own wallpaper at once and starts the
// program again kRestartDelayMs later, within the RestartBudget; the program it started
// is watched the same way. It ends with the user's exit (the program's exit command),
// with the session, when the installer or the uninstaller asks it to, and when the
// program ended too often (the trace says so).

#include "core/watchdog_rules.h"
#include "util/unique_handle.h"
#include "watchdog/answer_watch.h"

#include <windows.h>

class Watchdog {
public:
    // `program`: the process of the program that started the watchdog.
    explicit Watchdog(UniqueKernelHandle program);
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Returns the watchdog's exit code: 0, or 1 when the program could not be started again.
    int run();

private:
    // Until the program has ended (also as ended for not answering); false when the
    // watchdog was asked to end meanwhile.
    bool watchProgram();
    // Waits `ms` handling messages; false when asked to end meanwhile.
    bool pause(std::uint64_t ms);
    bool handleMessages();
    bool exitBegun() const;
    void createWindow();
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    UniqueKernelHandle program_;
    UniqueKernelHandle exitBegun_;
    UniqueWindow window_;
    AnswerWatch answers_;
    RestartBudget budget_;
    bool askedToEnd_ = false;
    bool sessionEnding_ = false;  // asked whether the session may end, and not told otherwise
};
