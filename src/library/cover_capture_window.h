#pragma once
// The window in which the user picks a video's cover. The video being added
// (globals().pendingVideoPath) plays over the whole screen, above every other window,
// with a hint in the top-left corner; a left click on the picture copies the screen into
// globals().coverImage as a BMP file image, sets globals().coverCaptured to 1 and closes
// the window. Closing it any other way (Alt+F4, Esc) takes nothing.
//
// The player is a second instance of the playback engine. Its video window is a
// top-level window owned by this one and covering it exactly, rather than a child: some
// systems (Wine) show Direct3D output only in top-level windows, and the cover is a copy
// of what the screen shows.

#include "engine/aplayer.h"
#include "ui/window.h"
#include "util/unique_handle.h"

using UniquePlayer = UniqueHandle<APlayerHandle, APlayer_Destroy>;

class CoverCaptureWindow : public Window {
public:
    static constexpr wchar_t kClassName[] = L"ZephyrDeskCoverCapture";
    static constexpr wchar_t kHintText[] = L"提示：点击视频保存封面";
    static constexpr int kPlayerVolume = 50;

    CoverCaptureWindow();
    ~CoverCaptureWindow() override;

    // Creates the window over the whole primary screen and starts the video. `owner`
    // (may be 0) gets the activation back when the window closes.
    bool create(HWND owner = nullptr);
    bool isOpen() const { return handle() != nullptr; }
    void close();

    HWND playerWindow() const;
    HWND hintBox() const { return hint_.get(); }

    // For the message loop that runs the window: takes the left button's press and
    // release on the picture (a click there takes the cover). Other buttons and other
    // windows' messages are left to their windows.
    bool takesMessage(const MSG& message);

private:
    void startPlayer();
    void showHint();
    int hintWidthForText() const;
    void fitPlayer();
    void replayAfterEnd();
    bool isOnPicture(HWND target) const;
    void takeCover();

    UniquePlayer player_;
    UniqueWindow hint_;
    UniqueFont hintFont_;
    bool pressed_ = false;
    bool played_ = false;
};

// Shows CoverCaptureWindow, owned by `owner`, and returns once it has closed. The owner
// is not disabled: it, the program's other windows, hotkeys and engine notifications go
// on meanwhile; when the window closes, the owner is active again.
void showCoverCaptureWindow(HWND owner);
