#include "engine/media_session_closer.h"

#include "core/wine_playback_timings.h"
#include "util/trace.h"

#include <objbase.h>

#include <algorithm>

namespace {

// A session on its way to being released, with what its closing thread needs.
struct ClosingSession {
    std::unique_ptr<PlaybackSession> session;
    bool paused;
    HWND window;
    UINT closedMessage;
    std::shared_ptr<std::atomic<int>> closing;
    ~ClosingSession() { --*closing; }
};

void shutDown(ClosingSession& closing) {
    if (closing.paused) ::Sleep(static_cast<DWORD>(wine_timing::kPauseSettleMs));
    closing.session->shutDown();
}

DWORD WINAPI closeOnThisThread(void* parameter) {
    auto* closing = static_cast<ClosingSession*>(parameter);
    const HRESULT apartment = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    shutDown(*closing);
    if (SUCCEEDED(apartment)) ::CoUninitialize();
    if (!::PostMessageW(closing->window, closing->closedMessage, 0, reinterpret_cast<LPARAM>(closing))) {
        delete closing;  // the engine's window is gone: released here after all
    }
    return 0;
}

}  // namespace

SessionCloser::SessionCloser(HWND window, UINT closedMessage)
    : window_(window), closedMessage_(closedMessage), closing_(std::make_shared<std::atomic<int>>(0)) {}

void SessionCloser::close(std::unique_ptr<PlaybackSession> session) {
    if (!session) return;
    const bool paused = session->quiesce();
    ++*closing_;
    auto* closing = new ClosingSession{std::move(session), paused, window_, closedMessage_, closing_};
    HANDLE thread = ::CreateThread(nullptr, 0, closeOnThisThread, closing, 0, nullptr);
    if (thread) {
        ::CloseHandle(thread);
        return;
    }
    traceLastError(L"starting a thread to close a playback session");
    shutDown(*closing);
    delete closing;
}

void SessionCloser::finishClosing(LPARAM closed) { delete reinterpret_cast<ClosingSession*>(closed); }

void SessionCloser::waitForClosings(DWORD timeoutMs) {
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    for (;;) {
        MSG message;
        while (::PeekMessageW(&message, window_, closedMessage_, closedMessage_, PM_REMOVE)) {
            finishClosing(message.lParam);
        }
        const ULONGLONG now = ::GetTickCount64();
        if (closing_->load() == 0 || now >= end) break;
        ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::min<ULONGLONG>(end - now, 10)),
                                      QS_POSTMESSAGE, 0);
    }
    if (closing_->load() > 0) traceNote(L"a playback session was still closing when the engine went");
}
