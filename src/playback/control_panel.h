#pragma once
// ControlPanel: the small window through which the user steers the wallpaper —
// 上一首 / 播放 / 下一首, and the volume key that opens the volume box with its
// vertical slider. Visible from its creation; the program never closes it. Geometry
// is designed at 96 DPI and follows the window's DPI.

#include "ui/image_panel.h"
#include "ui/window.h"
#include "util/unique_handle.h"

#include <functional>
#include <optional>

class ControlPanel : public Window {
public:
    static constexpr wchar_t kClassName[] = L"ZephyrDeskControlPanel";
    static constexpr int kWidth = 232, kHeight = 192;
    enum : int { kPreviousId = 201, kPlayId, kNextId, kVolumeKeyId, kVolumeBoxId, kVolumeSliderId };

    ControlPanel();

    // What the panel asks of the program; set before create(). Each may stay empty.
    std::function<void(ControlPanel&)> onCreated;  // inside the creation, controls in place
    std::function<void()> onPrevious;              // 上一首
    std::function<void()> onPlayPause;             // 播放
    std::function<void()> onNext;                  // 下一首
    std::function<void(int volume)> onVolumeChanged;  // the slider reached a new position
    // The volume to keep for the next run: at once when the slider is let go, otherwise
    // (while it is dragged, or moved by the wheel or the keys) at most every
    // kVolumeStoreIntervalMs, so that a drag does not write a file per position.
    std::function<void(int volume)> onVolumeToStore;
    static constexpr unsigned kVolumeStoreIntervalMs = 400;

    bool create();

    // The play button's caption: "暂停" while a video plays, "播放" when paused.
    void showPlaying(bool playing);

    // Moves the slider without raising onVolumeChanged; the slider keeps positions
    // outside its range 1…100 at the nearest end.
    void setVolumeSliderPosition(int position);
    int volumeSliderPosition() const;

    HWND volumeBox() const { return volumeBox_.handle(); }
    HWND volumeSlider() const { return slider_; }
    bool volumeBoxShown() const { return ::IsWindowVisible(volumeBox_.handle()) != FALSE; }
    // The volume key's click: shows the volume box when hidden, hides it when shown.
    void toggleVolumeBox();
    // Hands a volume that is still to be stored to onVolumeToStore now (before the end).
    void storePendingVolume();

private:
    void onControlPanelCreated();
    void onButtonClicked(int id);
    void onVolumeSliderChanged();
    void layout();
    void loadPictures();
    void paint();
    LRESULT drawItem(const DRAWITEMSTRUCT& item);

    ImagePanel volumeBox_;
    HWND slider_ = nullptr;
    int lastSliderPosition_ = 0;
    static constexpr UINT_PTR kVolumeStoreTimer = 1;
    std::optional<int> volumeToStore_;
    bool storeTimerRunning_ = false;
    UniqueBitmap volumeKeyIcon_;
    int volumeKeyIconSize_ = 0;
};
