#pragma once
// The frame of one turn of the player, taken from the media engine once for every
// window it is drawn into: one transfer of the whole frame, in a size that serves the
// window that needs the most of it, from which each window takes its part — a swap
// chain scaled on the device (frame_scaler.h), a copy in memory from the one read of it
// back that all such windows share (each read waits for the device). Where the device
// cannot scale, each swap chain takes its part from the media engine itself.

#include "engine/outputs/frame_scaler.h"
#include "engine/outputs/media_crop.h"
#include "engine/media/mf_media_engine.h"
#include "engine/media/video_device.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The frame in memory: 32-bit BGRX pixels, rows `stride` bytes apart, top row first.
struct FramePixels {
    const std::uint8_t* data = nullptr;
    PixelSize size;
    int stride = 0;

    // The pixel at (x, y): its blue, green and red bytes, in that order.
    const std::uint8_t* at(int x, int y) const {
        return data + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(x) * 4;
    }
};

class VideoFrame {
public:
    // Draws the frame's `part` into the `into` rectangle of `target`, as
    // IMFMediaEngine::TransferVideoFrame does.
    using Transfer = std::function<HRESULT(ID3D11Texture2D* target, const MFVideoNormalizedRect& part, const RECT& into)>;

    explicit VideoFrame(const VideoDevice& device) : device_(device) {}
    ~VideoFrame() { finish(); }
    VideoFrame(const VideoFrame&) = delete;
    VideoFrame& operator=(const VideoFrame&) = delete;

    // A new turn: the frame `transfer` gives, for windows of the `targets` sizes.
    void begin(const VideoShape& shape, Transfer transfer, std::vector<PixelSize> targets);
    // The turn is over: the memory read is let go.
    void finish();

    const VideoShape& shape() const { return shape_; }
    // The part of the frame that fills a target of `size`, into the whole of `target`.
    HRESULT drawInto(ID3D11Texture2D* target, SIZE size);
    // The whole frame in memory, taken on the first call of the turn.
    HRESULT inMemory(FramePixels& pixels);

private:
    HRESULT transferOnce();
    HRESULT makeFrameTexture(PixelSize size);

    VideoDevice device_;
    VideoShape shape_{};
    Transfer transfer_;
    std::vector<PixelSize> targets_;
    Microsoft::WRL::ComPtr<ID3D11Texture2D> target_;    // the engine draws here
    Microsoft::WRL::ComPtr<ID3D11Texture2D> readable_;  // copied here to be read, when a window needs it
    PixelSize size_{};
    std::unique_ptr<FrameScaler> scaler_;
    bool scalerTried_ = false;
    HRESULT transferred_ = S_FALSE;  // S_FALSE: not transferred this turn
    bool mapped_ = false;
    HRESULT read_ = S_FALSE;  // S_FALSE: not read this turn
    FramePixels pixels_;
};

