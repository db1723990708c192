/*
 * Calls a function periodically by way of a message-only window that receives WM_TIMER. The window
 * finds its RepeatingTimer through its user data, and onTimer() stops the timer when the function
 * returns false. Ticks arrive only while the thread that first called start() dispatches messages.
 */
#include "util/repeating_timer.h"

#include "util/trace.h"
#include "util/window_class.h"

namespace {

constexpr wchar_t kClassName[] = L"ZephyrDeskRepeatingTimer";
constexpr UINT_PTR kTimerId = 1;

}  // namespace

LRESULT CALLBACK RepeatingTimer::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kTimerId) {
        if (auto* timer = reinterpret_cast<RepeatingTimer*>(::GetWindowLongPtrW(window, GWLP_USERDATA))) {
            timer->onTimer();
        }
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

bool RepeatingTimer::start(UINT periodMs, Tick tick) {
    // The window is made on the first start and kept for later ones.
    if (!window_) {
        WNDCLASSEXW windowClass{};
        windowClass.lpfnWndProc = windowProcedure;
        windowClass.lpszClassName = kClassName;
        if (!registerWindowClass(windowClass)) return false;
        window_.reset(::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        ::GetModuleHandleW(nullptr), nullptr));
        if (!window_) {
            traceLastError(L"creating a timer window");
            return false;
        }
        ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    tick_ = std::move(tick);
    ++starts_;
    // Setting a timer with the same window and id replaces the running one, so a restart needs no
    // stop() first.
    running_ = ::SetTimer(window_.get(), kTimerId, periodMs, nullptr) != 0;
    if (!running_) traceLastError(L"starting a timer");
    return running_;
}

void RepeatingTimer::stop() {
    if (running_) ::KillTimer(window_.get(), kTimerId);
    running_ = false;
}

void RepeatingTimer::onTimer() {
    // KillTimer does not remove a WM_TIMER already in the queue; such a late tick is dropped here.
    if (!running_) return;
    // The tick may start this timer again with another function: a copy keeps the
    // running one alive, and a restart inside the tick is not undone by its result.
    const Tick tick = tick_;
    const unsigned startsBefore = starts_;
    if (!tick() && starts_ == startsBefore) stop();
}
