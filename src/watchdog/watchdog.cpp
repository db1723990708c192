#include "watchdog/watchdog.h"

#include "core/program_names.h"
#include "util/shell_wallpaper.h"
#include "util/trace.h"
#include "util/window_class.h"
#include "watchdog/watched_program.h"

#include <cstdio>
#include <string>

namespace {

// How often MainWindow is asked whether it answers, and how often the watchdog looks at
// how long it has not.
constexpr std::uint64_t kQuestionIntervalMs = 1000;
constexpr DWORD kCheckIntervalMs = 250;

std::wstring hex(DWORD code) {
    wchar_t text[16]{};
    std::swprintf(text, std::size(text), L"0x%08lX", static_cast<unsigned long>(code));
    return text;
}

std::uint64_t now() { return ::GetTickCount64(); }

// Milliseconds of the system being awake: a question asked just before the computer slept
// has not gone unanswered for the hours of its sleep.
std::uint64_t awakeMs() {
    ULONGLONG hundredNanoseconds = 0;
    ::QueryUnbiasedInterruptTime(&hundredNanoseconds);
    return hundredNanoseconds / 10000;
}

UINT exitRequestMessage() {
    static const UINT message = ::RegisterWindowMessageW(kExitRequestMessageName);
    return message;
}

}  // namespace

Watchdog::Watchdog(UniqueKernelHandle program) : program_(std::move(program)), answers_(kQuestionIntervalMs) {}

int Watchdog::run() {
    // The program made it before it started the watchdog; this opens the same one.
    exitBegun_.reset(::CreateEventW(nullptr, TRUE, FALSE, kExitBegunEventName));
    if (!exitBegun_) traceLastError(L"watchdog: opening the program's exit signal");
    createWindow();
    for (;;) {
        if (!watchProgram()) return 0;
        const DWORD exitCode = exitCodeOf(program_.get());
        // Ended while the session ends (Windows ends a program that is slow to agree) is
        // ended with the session.
        const bool usersEnd = exitBegun() || sessionEnding_;
        const AfterProgramEnd after = afterProgramEnd(ProgramEnd{usersEnd, exitCode == 0}, budget_.allows(now()));
        if (after.restoreWallpaper) restoreShellWallpaper();
        switch (after.next) {
        case NextStep::stop:
            if (after.restoreWallpaper) {
                traceNote(L"watchdog: the program's exit broke off (exit code " + hex(exitCode) +
                          L"); the user's own wallpaper shows again");
            }
            return 0;
        case NextStep::giveUp:
            traceNote(L"watchdog: the program ended without its exit command again (exit code " + hex(exitCode) +
                      L") after " + std::to_wstring(budget_.limit()) + L" starts within " +
                      std::to_wstring(budget_.windowMs() / 60000) +
                      L" minutes: it is not started again, and the desktop keeps the user's own wallpaper");
            return 0;
        case NextStep::restart:
            traceNote(L"watchdog: the program ended without its exit command (exit code " + hex(exitCode) +
                      L"); the user's own wallpaper shows again, and the program starts again in " +
                      std::to_wstring(kRestartDelayMs / 1000) + L" s");
            break;
        }
        if (!pause(kRestartDelayMs)) return 0;
        if (sessionEnding_) {
            traceNote(L"watchdog: the session ends; the program is not started again");
            return 0;
        }
        if (programRunsInSession()) {
            traceNote(L"watchdog: the program was started again meanwhile; this watch ends");
            return 0;
        }
        UniqueKernelHandle started = startProgram();
        if (!started) return 1;
        budget_.spend(now());
        program_ = std::move(started);
    }
}

bool Watchdog::watchProgram() {
    const DWORD processId = ::GetProcessId(program_.get());
    for (;;) {
        if (answers_.unansweredMs(processId, awakeMs()) >= kUnansweredLimitMs) {
            traceNote(L"watchdog: the program has not answered for " + std::to_wstring(kUnansweredLimitMs / 1000) +
                      L" s: it is ended");
            endUnansweringProgram(program_.get());
            return true;
        }
        const HANDLE process = program_.get();
        const DWORD woke = ::MsgWaitForMultipleObjectsEx(1, &process, kCheckIntervalMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0) return true;
        if (woke == WAIT_FAILED) {
            traceLastError(L"watchdog: waiting for the program");
            return false;
        }
        if (!handleMessages()) return false;
    }
}

bool Watchdog::pause(std::uint64_t ms) {
    const std::uint64_t end = now() + ms;
    for (std::uint64_t at = now(); at < end; at = now()) {
        ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(end - at), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (!handleMessages()) return false;
    }
    return true;
}

bool Watchdog::handleMessages() {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return !askedToEnd_;
}

bool Watchdog::exitBegun() const {
    return exitBegun_ && ::WaitForSingleObject(exitBegun_.get(), 0) == WAIT_OBJECT_0;
}

void Watchdog::createWindow() {
    WNDCLASSEXW windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.lpszClassName = kWatchdogWindowClassName;
    if (registerWindowClass(windowClass)) {
        // Hidden for good; top-level, so that the installer finds it and the end of the
        // session reaches it.
        window_.reset(::CreateWindowExW(WS_EX_TOOLWINDOW, kWatchdogWindowClassName, L"ZephyrDesk watchdog", WS_POPUP,
                                        0, 0, 0, 0, nullptr, nullptr, ::GetModuleHandleW(nullptr), this));
    }
    if (!window_) traceLastError(L"watchdog: creating its window");
}

LRESULT CALLBACK Watchdog::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    } else if (auto* watchdog = reinterpret_cast<Watchdog*>(::GetWindowLongPtrW(window, GWLP_USERDATA))) {
        if (message == exitRequestMessage()) {
            // The installer or the uninstaller is about to replace or remove the files; it
            // ends the program itself.
            traceNote(L"watchdog: asked to end");
            watchdog->askedToEnd_ = true;
            return 0;
        }
        switch (message) {
        case WM_QUERYENDSESSION:
            // Until the session goes on after all: the program ends with it, as by its exit
            // command, or is ended by Windows.
            watchdog->sessionEnding_ = true;
            return TRUE;
        case WM_ENDSESSION:
            watchdog->sessionEnding_ = wParam != FALSE;
            if (wParam) watchdog->askedToEnd_ = true;
            return 0;
        case WM_CLOSE:
            return 0;  // nothing closes it but the requests above
        }
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}
