#include "watchdog/answer_watch.h"

#include "core/program_names.h"

namespace {

bool belongsTo(HWND window, DWORD processId) {
    DWORD owner = 0;
    return window && ::GetWindowThreadProcessId(window, &owner) && owner == processId;
}

}  // namespace

HWND AnswerWatch::mainWindowOf(DWORD processId) const {
    if (belongsTo(window_, processId)) return window_;
    HWND window = nullptr;
    do {
        window = ::FindWindowExW(nullptr, window, kMainWindowClassName, nullptr);
    } while (window && !belongsTo(window, processId));
    return window;
}

std::uint64_t AnswerWatch::unansweredMs(DWORD processId, std::uint64_t nowMs) {
    const HWND window = mainWindowOf(processId);
    if (window != window_) {
        // Another program, or none yet: a question to a window that is gone is never answered.
        window_ = window;
        asking_ = false;
        askedAtMs_ = 0;
    }
    if (!window) return 0;
    if (asking_) return nowMs - askedAtMs_;
    if (askedAtMs_ != 0 && nowMs - askedAtMs_ < intervalMs_) return 0;
    if (::SendMessageCallbackW(window, WM_NULL, 0, 0, onAnswer, reinterpret_cast<ULONG_PTR>(this))) {
        asking_ = true;
        askedAtMs_ = nowMs;
    }
    return 0;
}

void CALLBACK AnswerWatch::onAnswer(HWND window, UINT, ULONG_PTR self, LRESULT) {
    auto* watch = reinterpret_cast<AnswerWatch*>(self);
    if (window == watch->window_) watch->asking_ = false;
}
