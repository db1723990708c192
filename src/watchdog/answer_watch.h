#pragma once
// Whether the program still answers: now and then a WM_NULL goes to its MainWindow without
// waiting for it (SendMessageCallback), and its answer comes back while the watchdog's
// thread handles its messages. A program whose window thread is blocked answers nothing.

#include <windows.h>

#include <cstdint>

class AnswerWatch {
public:
    explicit AnswerWatch(std::uint64_t intervalMs) : intervalMs_(intervalMs) {}
    AnswerWatch(const AnswerWatch&) = delete;
    AnswerWatch& operator=(const AnswerWatch&) = delete;

    // How long the MainWindow of process `processId` has left a question unanswered, at
    // `nowMs` (a tick count); asks it a new one when it answered the last and the interval
    // has passed. 0 while the process has no MainWindow (it is still starting).
    // The object must outlive the thread's handling of messages for the questions asked.
    std::uint64_t unansweredMs(DWORD processId, std::uint64_t nowMs);

private:
    HWND mainWindowOf(DWORD processId) const;
    static void CALLBACK onAnswer(HWND window, UINT message, ULONG_PTR self, LRESULT result);

    std::uint64_t intervalMs_;
    HWND window_ = nullptr;  // the window asked
    bool asking_ = false;    // a question to it is on its way
    std::uint64_t askedAtMs_ = 0;
};
