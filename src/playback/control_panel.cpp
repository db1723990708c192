/*
 * Runs a small frameless window of owner-drawn buttons and a volume slider, and turns the user's
 * input into calls of the callbacks its owner has set. The constructor ties window messages to
 * handlers, so they are in place when creation sends WM_CREATE, which builds the volume box and
 * slider, lays everything out and loads the pictures. A slider move is announced at once, while
 * the volume to keep waits in volumeToStore_ until the slider's release, a timer or an outside
 * call hands it on. Slider positions run opposite to volumes, so values pass through invertVolume.
 */
#include "playback/control_panel.h"

#include "core/volume.h"
#include "ui/dark_skin.h"
#include "ui/resource_image.h"

#include "resource_ids.h"

#include <commctrl.h>

namespace {

struct Geometry {
    int left, top, width, height;
};

// Design geometry at 96 DPI, inside the panel (the slider: inside the volume box).
constexpr Geometry kPrevious{40, 157, 56, 27};
constexpr Geometry kPlay{104, 157, 56, 27};
constexpr Geometry kNext{168, 157, 56, 27};
constexpr Geometry kVolumeKey{8, 157, 24, 27};
// Stands directly above the volume key, with the same left edge and width.
constexpr Geometry kVolumeBox{8, 8, 24, 150};
constexpr Geometry kSlider{4, 7, 16, 137};
constexpr int kVolumeKeyIconSize = 16;
constexpr int kBrandIconSize = 16;

constexpr wchar_t kPlayCaption[] = L"播放";
constexpr wchar_t kPauseCaption[] = L"暂停";

// BS_OWNERDRAW makes the buttons ask for their picture through WM_DRAWITEM, which drawItem
// answers.
constexpr DWORD kButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;

ControlDescription button(const wchar_t* caption, int id, const Geometry& g) {
    return ControlDescription{L"BUTTON", caption, id, g.left, g.top, g.width, g.height, kButtonStyle, 0};
}

}  // namespace

ControlPanel::ControlPanel() {
    on(WM_CREATE, [this](WPARAM, LPARAM) {
        onControlPanelCreated();
        return 0;
    });
    on(WM_PAINT, [this](WPARAM, LPARAM) {
        paint();
        return 0;
    });
    on(WM_ERASEBKGND, [](WPARAM, LPARAM) { return 1; });  // WM_PAINT covers everything
    // The panel lives as long as the program: Alt+F4 on it closes nothing.
    on(WM_CLOSE, [](WPARAM, LPARAM) { return 0; });
    on(WM_DRAWITEM, [this](WPARAM, LPARAM lParam) { return drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); });
    on(WM_VSCROLL, [this](WPARAM wParam, LPARAM lParam) {
        // Scroll messages of another control are ignored, so they can neither repaint the slider
        // nor start a store.
        if (reinterpret_cast<HWND>(lParam) != slider_) return 0;
        // The slider repaints only around its thumb; the filled part of the groove
        // reaches further.
        ::InvalidateRect(slider_, nullptr, FALSE);
        onVolumeSliderChanged();
        const int code = LOWORD(wParam);
        // The slider was let go: store now instead of waiting for the timer.
        if (code == TB_ENDTRACK || code == TB_THUMBPOSITION) {
            storePendingVolume();
        } else if (volumeToStore_ && !storeTimerRunning_) {
            // A running timer is left alone. Restarting it at each move would put the store off
            // for as long as the drag goes on; this way moves at 0, 100 and 300 ms give one store
            // at about 400 ms, with the last volume.
            storeTimerRunning_ = ::SetTimer(handle(), kVolumeStoreTimer, kVolumeStoreIntervalMs, nullptr) != 0;
            // Without a timer nothing would store the volume before the release, so it is stored
            // at once.
            if (!storeTimerRunning_) storePendingVolume();
        }
        return 0;
    });
    // storePendingVolume stops the timer, so it fires once per start; the next move to a new
    // position starts it again.
    on(WM_TIMER, [this](WPARAM timer, LPARAM) {
        if (timer == kVolumeStoreTimer) storePendingVolume();
        return 0;
    });
    on(WM_NOTIFY, [this](WPARAM, LPARAM lParam) -> LRESULT {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (header.hwndFrom == slider_ && header.code == NM_CUSTOMDRAW) {
            return dark_skin::drawSlider(*reinterpret_cast<const NMCUSTOMDRAW*>(lParam));
        }
        return 0;
    });
    // Pictures are loaded again at the new pixel size, since their bitmaps were made for the old
    // DPI.
    on(WM_DPICHANGED, [this](WPARAM, LPARAM) {
        // The window has taken its new size already; the controls and pictures follow.
        layout();
        loadPictures();
        ::InvalidateRect(handle(), nullptr, TRUE);
        return 0;
    });
    on(WM_COMMAND, [this](WPARAM wParam, LPARAM) {
        // The high word is the notification code, the low word the control's id; other button
        // notifications are dropped.
        if (HIWORD(wParam) == BN_CLICKED) onButtonClicked(LOWORD(wParam));
        return 0;
    });
}

bool ControlPanel::create() {
    WindowDescription description;
    description.className = kClassName;
    description.caption = L"ZephyrDesk";
    description.width = kWidth;
    description.height = kHeight;
    description.visible = true;
    // No taskbar button and no frame: the panel draws its own.
    description.style = WS_POPUP | WS_CLIPCHILDREN;
    description.exStyle = WS_EX_TOOLWINDOW;
    description.background = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    description.iconResource = IDI_APP_ICON;
    description.controls = {
        button(L"上一首", kPreviousId, kPrevious),
        button(kPlayCaption, kPlayId, kPlay),
        button(L"下一首", kNextId, kNext),
        button(L"", kVolumeKeyId, kVolumeKey),
    };
    return Window::create(description);
}

// Runs inside the window's creation. onCreated comes last, so its handler can already use the
// slider and the box.
void ControlPanel::onControlPanelCreated() {
    for (const int id : {kPreviousId, kPlayId, kNextId, kVolumeKeyId}) dark_skin::trackHover(control(id));
    ::SetWindowTextW(control(kVolumeKeyId), L"音量");  // its name for screen readers; the icon shows

    volumeBox_.create(handle(), kVolumeBoxId, kVolumeBox.left, kVolumeBox.top, kVolumeBox.width, kVolumeBox.height);
    // Created at size zero; layout() gives it its place. As a child of the volume box it hides
    // along with it, and it sends its messages to the box, so the handlers above count on the box
    // passing them on.
    slider_ = ::CreateWindowExW(0, TRACKBAR_CLASSW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_VERT | TBS_NOTICKS |
                                                            TBS_BOTH,
                                0, 0, 0, 0, volumeBox_.handle(),
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kVolumeSliderId)),
                                ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(slider_, TBM_SETRANGE, FALSE, MAKELPARAM(kVolumeSliderMin, kVolumeSliderMax));
    ::SendMessageW(slider_, TBM_SETPAGESIZE, 0, 10);
    // A vertical trackbar has its minimum at the top, so the volume is inverted to make up mean
    // louder.
    setVolumeSliderPosition(invertVolume(kDefaultVolume));
    layout();
    loadPictures();
    if (onCreated) onCreated(*this);
}

// Places everything anew from the 96 DPI design, never from the current positions, so rounding
// does not add up over several DPI changes.
void ControlPanel::layout() {
    // The buttons are the described controls; the base class placed them at creation.
    const struct {
        int id;
        Geometry g;
    } buttons[] = {{kPreviousId, kPrevious}, {kPlayId, kPlay}, {kNextId, kNext}, {kVolumeKeyId, kVolumeKey}};
    for (const auto& b : buttons) {
        ::MoveWindow(control(b.id), scaled(b.g.left), scaled(b.g.top), scaled(b.g.width), scaled(b.g.height), TRUE);
    }
    ::MoveWindow(volumeBox_.handle(), scaled(kVolumeBox.left), scaled(kVolumeBox.top), scaled(kVolumeBox.width),
                 scaled(kVolumeBox.height), TRUE);
    ::MoveWindow(slider_, scaled(kSlider.left), scaled(kSlider.top), scaled(kSlider.width), scaled(kSlider.height),
                 TRUE);
    ::SendMessageW(slider_, TBM_SETTHUMBLENGTH, scaled(12), 0);
}

// The icon's size is kept beside its bitmap because drawItem needs both. At 144 DPI the 16-pixel
// icon is loaded at 24 and the 24 × 150 box picture at 36 × 225.
void ControlPanel::loadPictures() {
    volumeKeyIconSize_ = scaled(kVolumeKeyIconSize);
    volumeKeyIcon_ = loadResourceImage(IDR_VOLUME_KEY_ICON, volumeKeyIconSize_, volumeKeyIconSize_);
    volumeBox_.setPicture(loadResourceImage(IDR_VOLUME_BOX_PICTURE, scaled(kVolumeBox.width), scaled(kVolumeBox.height)));
}

void ControlPanel::onButtonClicked(int id) {
    switch (id) {
        case kPreviousId:
            if (onPrevious) onPrevious();
            break;
        case kPlayId:
            if (onPlayPause) onPlayPause();
            break;
        case kNextId:
            if (onNext) onNext();
            break;
        case kVolumeKeyId:
            toggleVolumeBox();
            break;
    }
}

void ControlPanel::showPlaying(bool playing) {
    const HWND play = control(kPlayId);
    ::SetWindowTextW(play, playing ? kPauseCaption : kPlayCaption);
    ::InvalidateRect(play, nullptr, FALSE);
}

// TBM_SETPOS sends no WM_VSCROLL, so onVolumeChanged stays quiet.
void ControlPanel::setVolumeSliderPosition(int position) {
    ::SendMessageW(slider_, TBM_SETPOS, TRUE, position);
    ::InvalidateRect(slider_, nullptr, FALSE);
    // Read back, not copied from the argument, because the trackbar limits it: 150 is remembered
    // as 100.
    lastSliderPosition_ = volumeSliderPosition();
}

int ControlPanel::volumeSliderPosition() const { return static_cast<int>(::SendMessageW(slider_, TBM_GETPOS, 0, 0)); }

void ControlPanel::toggleVolumeBox() { ::ShowWindow(volumeBox_.handle(), volumeBoxShown() ? SW_HIDE : SW_SHOW); }

void ControlPanel::onVolumeSliderChanged() {
    // The slider reports a drag several times per position and once more at its end:
    // each position reached counts once.
    const int position = volumeSliderPosition();
    // Also drops a report of the position the program itself set last, so that one is not stored
    // as the user's choice.
    if (position == lastSliderPosition_) return;
    lastSliderPosition_ = position;
    volumeToStore_ = invertVolume(position);
    if (onVolumeChanged) onVolumeChanged(invertVolume(position));
}

// Safe to call with nothing pending: it then only stops the timer.
void ControlPanel::storePendingVolume() {
    if (storeTimerRunning_) ::KillTimer(handle(), kVolumeStoreTimer);
    storeTimerRunning_ = false;
    if (!volumeToStore_) return;
    const int volume = *volumeToStore_;
    // Emptied before the callback, so a call that comes back here meanwhile does not hand over the
    // same volume twice.
    volumeToStore_.reset();
    if (onVolumeToStore) onVolumeToStore(volume);
}

LRESULT ControlPanel::drawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlType != ODT_BUTTON) return FALSE;
    if (item.CtlID == kVolumeKeyId) {
        dark_skin::drawButton(item, volumeKeyIcon_.get(), volumeKeyIconSize_);
    } else {
        dark_skin::drawButton(item);
    }
    return TRUE;
}

// Paints from back to front, as nothing is erased beforehand: gradient, border, then icon and
// name. WS_CLIPCHILDREN keeps this off the child windows.
void ControlPanel::paint() {
    PAINTSTRUCT ps{};
    const HDC dc = ::BeginPaint(handle(), &ps);
    RECT client{};
    ::GetClientRect(handle(), &client);
    dark_skin::fillGradient(dc, client, dark_skin::kPanelTop, dark_skin::kPanelBottom);
    UniqueBrush border(::CreateSolidBrush(dark_skin::kBorder));
    ::FrameRect(dc, &client, border.get());

    // The program's mark in the top-right corner, clear of the volume box.
    const int iconSize = scaled(kBrandIconSize);
    const int margin = scaled(10);
    // At 96 DPI and 232 wide the text runs from 8 + 24 + 8 = 40 to 222; the icon then takes 16 + 6
    // off the right, leaving 200.
    RECT text{scaled(kVolumeBox.left + kVolumeBox.width + 8), margin, client.right - margin, margin + iconSize};
    // The icon belongs to the window class, so it is not destroyed here; without one the name
    // moves into its place.
    auto icon = reinterpret_cast<HICON>(::GetClassLongPtrW(handle(), GCLP_HICONSM));
    if (icon) {
        ::DrawIconEx(dc, client.right - margin - iconSize, margin, icon, iconSize, iconSize, 0, nullptr, DI_NORMAL);
        text.right -= iconSize + scaled(6);
    }
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(control(kPlayId), WM_GETFONT, 0, 0));
    SelectedObject selectedFont(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, dark_skin::kText);
    ::DrawTextW(dc, L"ZephyrDesk", -1, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::EndPaint(handle(), &ps);
}
