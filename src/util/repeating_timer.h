#pragma once
// A timer that calls a function on the thread that started it, from that thread's
// message loop, until the function asks to stop or the timer is stopped or destroyed.
// It carries its own message-only window, so it needs no window of the caller's.

#include "util/unique_handle.h"

#include <windows.h>

#include <functional>

class RepeatingTimer {
public:
    // Returns true to be called again after the next period, false to stop.
    using Tick = std::function<bool()>;

    RepeatingTimer() = default;
    RepeatingTimer(const RepeatingTimer&) = delete;
    RepeatingTimer& operator=(const RepeatingTimer&) = delete;

    // (Re)starts the timer: the first call comes one period from now. False when Windows
    // refused the window or the timer.
    bool start(UINT periodMs, Tick tick);
    void stop();
    bool running() const { return running_; }

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void onTimer();

    UniqueWindow window_;
    Tick tick_;
    unsigned starts_ = 0;
    bool running_ = false;
};
