#pragma once
// The video window's picture, shared between the window's own thread and the thread of
// the player that draws into it. The player's thread draws each new frame straight into
// the window; frames that go through the CPU are also kept here, so that the window's
// thread can paint the last one again when the window is uncovered, without asking the
// player. Only the session that owns the picture draws: a player that was replaced
// meanwhile, or a window that is going away, gets nothing drawn.
//
// What holds the last frame. From one file to the next the window goes on showing the
// last frame drawn into it until the next owner draws its first one: a change of owner
// keeps it. A frame that went through the CPU is held here and painted again whenever
// the window needs it; a frame presented straight (a swap chain) is held by the window's
// swap chain, which every player of the window presents through in turn and which
// outlives them (a paint then leaves the window as it is). Only letGoOfFrame() drops it,
// when the window is to show its idle picture; a new window (moveTo) keeps a frame held
// here, not one held by the old window's swap chain.

#include "core/drawing_path.h"
#include "engine/outputs/window_screen_check.h"

#include <windows.h>
#include <d3d11.h>
#include <dxgi1_2.h>
#include <wrl/client.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

// What presents into one window: its swap chain and, for a composition swap chain, what
// shows it there (its DirectComposition device, target and visual).
struct WindowSwapChain {
    Microsoft::WRL::ComPtr<IDXGISwapChain1> chain;
    std::vector<Microsoft::WRL::ComPtr<IUnknown>> holders;
};

class SharedPicture {
public:
    explicit SharedPicture(HWND window, ScreenCheckSetup screenCheck = {})
        : window_(window), screenCheck_(std::move(screenCheck)) {}
    SharedPicture(const SharedPicture&) = delete;
    SharedPicture& operator=(const SharedPicture&) = delete;

    HWND window() const { return window_; }

    // How the window is drawn (set by the output made for it, or by the engine for a new
    // window): a copy in memory through the top-level window's DC is painted the same way.
    void setDrawingPath(DrawingPath path) { path_ = path; }
    DrawingPath drawingPath() const { return path_; }
    bool drawsThroughTopLevel() const { return path_ == DrawingPath::TopLevelDcCopy; }

    // On the window's thread: the picture goes to another window (the first died with
    // its parent, or is replaced); whoever owns it draws there from the next frame on,
    // and the screen decides its drawing path anew, unless the window only replaces the
    // last one in its place for the drawing path's sake (`attachedAnew` false).
    void moveTo(HWND window, bool attachedAnew = true);
    // Which drawing path the window uses, as the screen shows (window_screen_check.h).
    WindowScreenCheck& screenCheck() { return screenCheck_; }
    // On the window's thread. The session allowed to draw from now on (0: none); the
    // window holds the frame drawn last until that session draws.
    void setOwner(UINT_PTR session);
    // Any thread: `to` owns the picture from now on, if `from` still does (a player handing
    // the window to the one that follows it at its end).
    void handOver(UINT_PTR from, UINT_PTR to) { owner_.compare_exchange_strong(from, to); }
    // On the window's thread: nothing plays any more, the window shows its idle picture;
    // the frame held is let go.
    void letGoOfFrame();
    // On the window's thread: the window is going, nothing is drawn into it any more. Its
    // swap chain stays until the window is gone (letGoOfSwapChain then): under Wine, a
    // swap chain let go while its window still stood turned the frames taken through
    // memory black, in the other windows of the device too.
    void close();
    // On the window's thread: paints the frame held, scaled to `area`, or black while
    // there is none. False when the frame drawn last went straight into the window
    // (Direct3D, or a player's own renderer): then only its owner can paint it.
    bool paint(HDC dc, const RECT& area);

    // On the player's thread. Frames that go straight to the window by a way of their
    // own (a player's renderer): paint() then leaves the window to the owner.
    void drawStraight(UINT_PTR session);
    // Keeps a frame of 32-bit BGRX pixels (rows `stride` bytes apart, top row first) and
    // draws it into the whole window, stretched when its size differs. Nothing when
    // `session` does not own the picture.
    void showFrame(UINT_PTR session, const std::uint8_t* pixels, int width, int height, int stride);
    // Runs `present` while `session` owns the picture and the window is open; the window
    // stays open until it returns, and holds what it presents. False when it did not run.
    bool presentIfOwner(UINT_PTR session, const std::function<void()>& present);
    bool owns(UINT_PTR session) const { return !closed_ && owner_ == session && session != 0; }

    // The window's swap chain by `path` on `device`, made by `make` when it has none of
    // that kind on that device yet: DXGI allows one per window, so the players of its files
    // take turns with it.
    using SwapChainMaker = std::function<HRESULT(WindowSwapChain&)>;
    HRESULT swapChain(ID3D11Device* device, DrawingPath path, const SwapChainMaker& make,
                      Microsoft::WRL::ComPtr<IDXGISwapChain1>& chain);
    // On the window's thread: the idle picture (black, with the logo when there is one)
    // presented through the window's swap chain, so that nothing but Direct3D draws into
    // a window Direct3D presents to. False when the window has no swap chain: it is then
    // painted with GDI.
    bool presentIdlePicture(HBITMAP logo);
    // On the window's thread (which it never holds up for long).
    bool hasSwapChain();
    // The window's swap chain goes: the window changes to another Direct3D path (a window
    // has one swap chain at most), or it is gone after close(). While a copy in memory
    // draws it stays, also past a window made anew for the copy: under Wine frames taken
    // through memory came out black once the swap chain had gone.
    void letGoOfSwapChain();

private:
    void blit(HDC dc, const RECT& area) const;

    std::atomic<HWND> window_;
    // Held by the player's thread only while it draws or presents (never inside Media
    // Foundation); the window's thread gives up waiting for it after a moment, so that a
    // presentation that waits for the window's own thread cannot hold that thread.
    std::timed_mutex lock_;
    std::atomic<UINT_PTR> owner_{0};
    std::atomic<bool> closed_{false};
    bool straight_ = false;  // the frame drawn last went straight into the window
    std::atomic<DrawingPath> path_{DrawingPath::WindowDcCopy};
    WindowSwapChain swapChain_;
    Microsoft::WRL::ComPtr<ID3D11Device> swapChainDevice_;
    DrawingPath swapChainPath_ = DrawingPath::BltDiscard;
    std::vector<std::uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    WindowScreenCheck screenCheck_;
};
