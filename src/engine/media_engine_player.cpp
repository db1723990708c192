// The parts of the engine that read from and set up the current player: clock, length,
// picture shape and placement, volume; and the values kept per instance.

#include "engine/media_engine.h"

#include "engine/media_crop.h"

#include <evr.h>

#include <algorithm>

namespace {

constexpr std::int64_t kHundredNanosecondsPerMs = 10000;

// MFP_POSITIONTYPE_100NS is GUID_NULL; naming it avoids linking the MFPlay GUID library.
const GUID& positionIn100ns() { return GUID_NULL; }

std::int64_t readTime(HRESULT result, PROPVARIANT& value) {
    std::int64_t ms = -1;
    if (SUCCEEDED(result) && (value.vt == VT_I8 || value.vt == VT_UI8)) ms = value.hVal.QuadPart / kHundredNanosecondsPerMs;
    ::PropVariantClear(&value);
    return ms;
}

}  // namespace

int MediaEngine::positionMs() {
    std::int64_t position = readPositionMs();
    if (position < 0) return 0;
    if (durationMs_ > 0) position = std::min(position, durationMs_);
    return static_cast<int>(position);
}

void MediaEngine::setPositionMs(int positionMs) {
    if (!player() || !playerDrawsPicture()) return;
    std::int64_t target = std::max(positionMs, 0);
    if (durationMs_ > 0) target = std::min(target, durationMs_);
    PROPVARIANT value;
    ::PropVariantInit(&value);
    value.vt = VT_I8;
    value.hVal.QuadPart = target * kHundredNanosecondsPerMs;
    // MFPlay under Wine 8 does not seek (E_NOTIMPL): the video then plays on.
    if (SUCCEEDED(player()->SetPosition(positionIn100ns(), &value))) {
        endWatch_.seeked(target, static_cast<std::int64_t>(::GetTickCount64()));
    }
}

int MediaEngine::videoWidth() {
    if (videoSize_.cx <= 0) learnVideoShape();
    return static_cast<int>(videoSize_.cx);
}

int MediaEngine::videoHeight() {
    if (videoSize_.cy <= 0) learnVideoShape();
    return static_cast<int>(videoSize_.cy);
}

void MediaEngine::setVolume(int volume) {
    volume_ = std::clamp(volume, 0, 100);
    applyVolume();
}

void MediaEngine::setConfig(int number, std::string value) { config_[number] = std::move(value); }

const char* MediaEngine::config(int number) const {
    const auto found = config_.find(number);
    return found == config_.end() ? "" : found->second.c_str();
}

void MediaEngine::setLogo(HBITMAP logo) {
    if (logo == logo_.get()) return;
    logo_.reset(logo);
    if (window_) ::InvalidateRect(window_.get(), nullptr, FALSE);
}

void MediaEngine::learnVideoShape() {
    SIZE size{};
    SIZE aspect{};
    if (!player() || FAILED(player()->GetNativeVideoSize(&size, &aspect))) return;
    videoSize_ = size;
    videoAspect_ = aspect;
}

void MediaEngine::fitVideoToWindow() {
    if (!player() || !window_ || videoSize_.cx <= 0 || videoSize_.cy <= 0) return;
    RECT client{};
    if (!::GetClientRect(window_.get(), &client)) return;
    const bool aspectKnown = videoAspect_.cx > 0 && videoAspect_.cy > 0;
    const NormalizedRect crop = centerCropSource(aspectKnown ? videoAspect_.cx : videoSize_.cx,
                                                 aspectKnown ? videoAspect_.cy : videoSize_.cy, client.right,
                                                 client.bottom);
    // The cropped part has the window's shape, so stretching it over the whole window
    // does not distort it.
    player()->SetAspectRatioMode(MFVideoARMode_None);
    const MFVideoNormalizedRect source{static_cast<float>(crop.left), static_cast<float>(crop.top),
                                       static_cast<float>(crop.right), static_cast<float>(crop.bottom)};
    player()->SetVideoSourceRect(&source);
    player()->UpdateVideo();
}

void MediaEngine::applyVolume() {
    // MFPlay under Wine 8 has no volume (E_NOTIMPL); the value is kept all the same.
    if (player()) player()->SetVolume(static_cast<float>(volume_) / 100.0f);
}

std::int64_t MediaEngine::readPositionMs() {
    if (!player() || !playerDrawsPicture()) return -1;
    PROPVARIANT value;
    ::PropVariantInit(&value);
    const HRESULT result = player()->GetPosition(positionIn100ns(), &value);
    return readTime(result, value);
}

std::int64_t MediaEngine::readDurationMs() {
    if (!player()) return -1;
    PROPVARIANT value;
    ::PropVariantInit(&value);
    const HRESULT result = player()->GetDuration(positionIn100ns(), &value);
    return readTime(result, value);
}
