#include "watchdog/answer_watch.h"

#include "core/program_names.h"
#include "support/message_wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

constexpr std::uint64_t kIntervalMs = 100;
constexpr DWORD kTimeoutMs = 5000;

// A window of MainWindow's class on a thread of its own, as the program's is to its
// watchdog: it answers while its thread handles messages, and stops when the thread blocks.
class WatchedWindow {
public:
    WatchedWindow() {
        thread_ = std::thread([this] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof(windowClass);
            windowClass.lpfnWndProc = ::DefWindowProcW;
            windowClass.hInstance = ::GetModuleHandleW(nullptr);
            windowClass.lpszClassName = kMainWindowClassName;
            // The class of its own for the window's life: a MainWindow made earlier in this
            // process registered the name with its own procedure.
            ::UnregisterClassW(kMainWindowClassName, windowClass.hInstance);
            ::RegisterClassExW(&windowClass);
            window_ = ::CreateWindowExW(0, kMainWindowClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        windowClass.hInstance, nullptr);
            MSG message;
            while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
                if (message.message == kBlock) {
                    while (!release_) ::Sleep(10);
                    continue;
                }
                if (message.message == kDestroy) {
                    ::DestroyWindow(window_.load());
                    continue;
                }
                ::DispatchMessageW(&message);
            }
            ::UnregisterClassW(kMainWindowClassName, windowClass.hInstance);
        });
        while (!window_) ::Sleep(1);
    }
    ~WatchedWindow() {
        release_ = true;
        ::PostThreadMessageW(threadId(), kDestroy, 0, 0);
        ::PostThreadMessageW(threadId(), WM_QUIT, 0, 0);
        thread_.join();
    }

    void block() { ::PostThreadMessageW(threadId(), kBlock, 0, 0); }
    HWND window() const { return window_; }

private:
    static constexpr UINT kBlock = WM_APP + 1;
    static constexpr UINT kDestroy = WM_APP + 2;
    DWORD threadId() const { return ::GetWindowThreadProcessId(window_, nullptr); }

    std::atomic<HWND> window_{nullptr};
    std::atomic<bool> release_{false};
    std::thread thread_;
};

std::uint64_t nowMs() { return ::GetTickCount64(); }

// Asks as the watchdog asks, handling this thread's messages, for `ms`; the longest silence seen.
std::uint64_t longestSilence(AnswerWatch& answers, std::uint64_t ms) {
    std::uint64_t longest = 0;
    const std::uint64_t end = nowMs() + ms;
    pumpUntil(
        [&] {
            longest = std::max(longest, answers.unansweredMs(::GetCurrentProcessId(), nowMs()));
            return nowMs() >= end;
        },
        kTimeoutMs);
    return longest;
}

TEST(AnswerWatch, AWindowThatHandlesItsMessagesAnswersEveryQuestion) {
    WatchedWindow watched;
    AnswerWatch answers(kIntervalMs);
    // Over many questions, none waits for long.
    EXPECT_LT(longestSilence(answers, 20 * kIntervalMs), 10 * kIntervalMs);
}

TEST(AnswerWatch, AWindowWhoseThreadIsBlockedLeavesTheQuestionUnanswered) {
    WatchedWindow watched;
    AnswerWatch answers(kIntervalMs);
    longestSilence(answers, 2 * kIntervalMs);
    watched.block();
    EXPECT_GE(longestSilence(answers, 20 * kIntervalMs), 15 * kIntervalMs);
}

// A question to a window that is gone is never answered: the silence starts over with
// the next window (the program started again) and counts nothing without one.
TEST(AnswerWatch, AWindowThatGoesAwayIsNoSilence) {
    AnswerWatch answers(kIntervalMs);
    {
        WatchedWindow first;
        first.block();
        EXPECT_GE(longestSilence(answers, 4 * kIntervalMs), 2 * kIntervalMs);
    }
    EXPECT_EQ(longestSilence(answers, 4 * kIntervalMs), 0u) << "no window";
    WatchedWindow next;
    EXPECT_LT(longestSilence(answers, 20 * kIntervalMs), 10 * kIntervalMs);
}

}  // namespace
