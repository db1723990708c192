#include "library/cover_capture_window.h"

#include "globals/globals.h"
#include "library/screen_capture.h"
#include "ui/dpi.h"
#include "ui/font.h"
#include "util/trace.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr UINT_PTR kReplayTimer = 1;
constexpr UINT kReplayCheckMs = 250;

// The hint box in pixels at 96 DPI, and its text size in points.
constexpr int kHintLeft = 8, kHintTop = 8, kHintWidth = 136, kHintHeight = 24;
constexpr int kHintPoints = 9;

}  // namespace

CoverCaptureWindow::CoverCaptureWindow() {
    on(WM_CLOSE, [this](WPARAM, LPARAM) {
        close();
        return 0;
    });
    on(WM_KEYDOWN, [this](WPARAM key, LPARAM) {
        if (key == VK_ESCAPE) close();
        return 0;
    });
    on(WM_SIZE, [this](WPARAM, LPARAM) {
        fitPlayer();
        return 0;
    });
    on(WM_MOVE, [this](WPARAM, LPARAM) {
        fitPlayer();
        return 0;
    });
    on(WM_TIMER, [this](WPARAM timer, LPARAM) {
        if (timer == kReplayTimer) replayAfterEnd();
        return 0;
    });
}

CoverCaptureWindow::~CoverCaptureWindow() { close(); }

bool CoverCaptureWindow::create(HWND owner) {
    WindowDescription description;
    // Owned, so that closing it hands the activation back to the owner rather than to
    // whichever window comes next, which may be one of the shell's.
    description.owner = owner;
    description.className = kClassName;
    description.caption = L"ZephyrDesk";
    description.style = WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU;
    description.exStyle = WS_EX_TOPMOST;  // the cover is a copy of the screen
    description.background = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    description.visible = false;
    if (!Window::create(description)) return false;

    // The whole primary screen, in physical pixels (the program is DPI aware).
    ::SetWindowPos(handle(), HWND_TOPMOST, 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN),
                   SWP_SHOWWINDOW);
    // Active before the picture and the hint go on top: activating it afterwards could
    // raise it above them.
    ::SetForegroundWindow(handle());
    startPlayer();
    showHint();
    ::SetTimer(handle(), kReplayTimer, kReplayCheckMs, nullptr);
    return true;
}

void CoverCaptureWindow::startPlayer() {
    const RECT r = bounds();
    // Without a parent the engine's window is a top-level popup at screen coordinates.
    player_.reset(APlayer_Create(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, 0, 0, 0, 0, 0, 0));
    const HWND picture = playerWindow();
    if (!picture) {
        traceNote(L"the cover window's player could not be created");
        return;
    }
    // Owned by this window: it stays above it, and goes with it.
    ::SetWindowLongPtrW(picture, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(handle()));
    ::SetWindowPos(picture, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    APlayer_SetVolume(player_.get(), kPlayerVolume);
    APlayer_OpenA(player_.get(), globals().pendingVideoPath.c_str());
}

void CoverCaptureWindow::showHint() {
    const int dpi = this->dpi();
    hintFont_ = createPointFont(kSimSunFace, kHintPoints, dpi);
    // Owned by the picture, so that it always stays above it.
    const HWND owner = playerWindow() ? playerWindow() : handle();
    hint_.reset(::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_CLIENTEDGE, L"EDIT",
                                  kHintText, WS_POPUP | ES_READONLY | ES_AUTOHSCROLL, scaleToDpi(kHintLeft, dpi),
                                  scaleToDpi(kHintTop, dpi), scaleToDpi(kHintWidth, dpi), scaleToDpi(kHintHeight, dpi),
                                  owner, nullptr, ::GetModuleHandleW(nullptr), nullptr));
    if (!hint_) {
        traceLastError(L"creating the cover window's hint");
        return;
    }
    ::SendMessageW(hint_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(hintFont_.get()), FALSE);
    // Wide enough for the whole text in whichever face stands in for SimSun.
    const int width = std::max(scaleToDpi(kHintWidth, dpi), hintWidthForText());
    ::SetWindowPos(hint_.get(), HWND_TOPMOST, 0, 0, width, scaleToDpi(kHintHeight, dpi),
                   SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

int CoverCaptureWindow::hintWidthForText() const {
    WindowDc dc(hint_.get());
    SIZE text{};
    {
        SelectedObject font(dc.get(), hintFont_.get());
        ::GetTextExtentPoint32W(dc.get(), kHintText, static_cast<int>(std::size(kHintText) - 1), &text);
    }
    RECT client{}, frame{};
    ::GetClientRect(hint_.get(), &client);
    ::GetWindowRect(hint_.get(), &frame);
    const DWORD margins = static_cast<DWORD>(::SendMessageW(hint_.get(), EM_GETMARGINS, 0, 0));
    const int border = (frame.right - frame.left) - (client.right - client.left);
    // A few pixels beyond the margins: an edit box scrolls its text once the caret's
    // place at the end no longer fits.
    return text.cx + LOWORD(margins) + HIWORD(margins) + border + 4;
}

HWND CoverCaptureWindow::playerWindow() const { return player_ ? APlayer_GetWindow(player_.get()) : nullptr; }

void CoverCaptureWindow::fitPlayer() {
    const HWND picture = playerWindow();
    if (!picture) return;
    const RECT r = bounds();
    ::SetWindowPos(picture, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void CoverCaptureWindow::replayAfterEnd() {
    // Every frame stays within reach: a video that has played to its end starts again.
    // One that never played (it cannot be opened) is left alone.
    const int state = APlayer_GetState(player_.get());
    if (state == APLAYER_PLAYING) {
        played_ = true;
    } else if (played_ && (state == APLAYER_IDLE || state == APLAYER_ENDED)) {
        played_ = false;
        APlayer_Play(player_.get());
    }
}

bool CoverCaptureWindow::isOnPicture(HWND target) const {
    const HWND picture = playerWindow();
    if (target == handle()) return true;  // no player, or a gap beside it
    return picture && (target == picture || ::IsChild(picture, target));
}

bool CoverCaptureWindow::takesMessage(const MSG& message) {
    if (!isOpen() || (message.message != WM_LBUTTONDOWN && message.message != WM_LBUTTONUP)) return false;
    if (!isOnPicture(message.hwnd)) {
        pressed_ = false;
        return false;
    }
    if (message.message == WM_LBUTTONDOWN) {
        pressed_ = true;
    } else if (pressed_) {
        takeCover();
    }
    return true;
}

void CoverCaptureWindow::takeCover() {
    AppGlobals& g = globals();
    g.coverCaptured = 1;
    const RECT r = bounds();
    g.coverImage = captureScreenBitmap(r.right - r.left, r.bottom - r.top);
    close();
}

void CoverCaptureWindow::close() {
    if (!isOpen()) return;
    ::KillTimer(handle(), kReplayTimer);
    // The player's window is owned by this one: the engine is ended first, so that its
    // window is not destroyed under it.
    hint_.reset();
    player_.reset();
    ::DestroyWindow(handle());
}

void showCoverCaptureWindow(HWND owner) {
    CoverCaptureWindow window;
    if (!window.create(owner)) return;
    MSG message{};
    while (window.isOpen()) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == -1) {
            traceLastError(L"the cover window's message loop");
            break;
        }
        if (got == 0) {
            // The program is ending: its own loop must see the quit message as well.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (window.takesMessage(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}
