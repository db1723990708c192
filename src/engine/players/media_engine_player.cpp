#include "engine/players/media_engine_player.h"

#include "engine/media/media_foundation.h"
#include "engine/outputs/frame_colours.h"
#include "util/com_object.h"
#include "util/trace.h"

#include <oleauto.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <mutex>
#include <new>
#include <string>

using Microsoft::WRL::ComPtr;

namespace {

// A media engine is paused before its shut-down, and left this long to confirm the pause
// and then this long more: under Wine 8, shutting down an engine whose source still
// waits for a sample deadlocks in the GStreamer parser (seen replacing a playing file),
// after which no other file opens either.
constexpr DWORD kPauseConfirmWaitMs = 1000;
constexpr DWORD kPauseSettleMs = 100;

// The media engine tells of a pause as soon as it is asked for one, while its media
// session stops the clock a moment later: the pause is reported once two readings of the
// clock this far apart agree (or, should the clock never stand still, after the wait
// above), so that the position of a paused player stays where it is.
constexpr DWORD kClockStillCheckMs = 20;

// Far longer than a frame takes to be presented; a device that takes longer is not waited
// for by the look at the screen.
constexpr DWORD kDeviceWaitLimitMs = 2000;

bool deviceWasLost(HRESULT result) {
    return result == DXGI_ERROR_DEVICE_REMOVED || result == DXGI_ERROR_DEVICE_RESET;
}

}  // namespace

// The media engine's callback, called on Media Foundation's threads: it queues the events
// the player needs for the session's thread, until the player lets go.
class MediaEngineEvents final : public ComObject<IMFMediaEngineNotify> {
public:
    explicit MediaEngineEvents(std::shared_ptr<SessionInbox> inbox) : inbox_(std::move(inbox)) {}

    void detach() {
        std::lock_guard<std::mutex> guard(lock_);
        inbox_.reset();
    }

    HRESULT STDMETHODCALLTYPE EventNotify(DWORD event, DWORD_PTR param1, DWORD param2) override {
        switch (event) {
        case MF_MEDIA_ENGINE_EVENT_LOADEDMETADATA:
        case MF_MEDIA_ENGINE_EVENT_FORMATCHANGE:
        case MF_MEDIA_ENGINE_EVENT_PLAYING:
        case MF_MEDIA_ENGINE_EVENT_PAUSE:
        case MF_MEDIA_ENGINE_EVENT_ENDED:
        case MF_MEDIA_ENGINE_EVENT_FIRSTFRAMEREADY:
            queue(event, 0);
            break;
        case MF_MEDIA_ENGINE_EVENT_ERROR:
            // param1 is the kind of error, param2 the HRESULT behind it.
            queue(event, param2 != 0 ? static_cast<HRESULT>(param2) : E_FAIL);
            break;
        default:
            break;
        }
        return S_OK;
    }

private:
    void queue(DWORD event, std::int64_t value) {
        std::lock_guard<std::mutex> guard(lock_);
        if (inbox_) inbox_->post(SessionItem{SessionItem::Kind::PlayerEvent, value, event});
    }

    std::mutex lock_;
    std::shared_ptr<SessionInbox> inbox_;
};

std::unique_ptr<MediaEnginePlayer> MediaEnginePlayer::create(const PlayerSetup& setup, HRESULT& result) {
    // The class factory first: it tells the systems without a media engine at once.
    ComPtr<IMFMediaEngineClassFactory> factory;
    result = ::CoCreateInstance(media_engine_guid::kClassFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory));
    if (FAILED(result)) return nullptr;

    std::unique_ptr<MediaEnginePlayer> player(new MediaEnginePlayer(setup));
    result = setup.device->get(player->device_);
    if (FAILED(result)) return nullptr;
    player->frame_.emplace(player->device_);
    player->events_.Attach(new (std::nothrow) MediaEngineEvents(setup.inbox));
    if (!player->events_) {
        result = E_OUTOFMEMORY;
        return nullptr;
    }
    ComPtr<IMFAttributes> attributes;
    result = createAttributes(3, &attributes);
    if (SUCCEEDED(result)) result = attributes->SetUnknown(media_engine_guid::kCallback, player->events_.Get());
    if (SUCCEEDED(result)) result = attributes->SetUnknown(media_engine_guid::kDxgiManager, player->device_.manager.Get());
    // Without an output format the engine refuses every source.
    if (SUCCEEDED(result)) result = attributes->SetUINT32(media_engine_guid::kVideoOutputFormat, DXGI_FORMAT_B8G8R8A8_UNORM);
    if (SUCCEEDED(result)) result = factory->CreateInstance(0, attributes.Get(), &player->engine_);
    if (FAILED(result)) {
        player->shutDown();
        return nullptr;
    }
    return player;
}

MediaEnginePlayer::MediaEnginePlayer(const PlayerSetup& setup) : setup_(setup) {}

MediaEnginePlayer::~MediaEnginePlayer() { shutDown(); }

HRESULT MediaEnginePlayer::open(const std::wstring& path) {
    HRESULT result = openToFollow(path);
    following_ = false;
    if (SUCCEEDED(result)) result = play();
    return result;
}

HRESULT MediaEnginePlayer::openToFollow(const std::wstring& path) {
    if (!engine_) return E_UNEXPECTED;
    following_ = true;
    BSTR url = ::SysAllocStringLen(path.data(), static_cast<UINT>(path.size()));
    if (!url) return E_OUTOFMEMORY;
    const HRESULT result = engine_->SetSource(url);
    ::SysFreeString(url);
    return result;
}

void MediaEnginePlayer::goOn(int volume) {
    if (!engine_ || !following_) return;
    following_ = false;
    setVolume(volume);
    if (const HRESULT played = play(); FAILED(played)) {
        setup_.reports->report(PlayerReport::Failed, played);
        return;
    }
    // A first frame decoded ahead shows at once; else the first one comes as it plays.
    drawFrame();
}

HRESULT MediaEnginePlayer::play() {
    if (!engine_) return E_UNEXPECTED;
    played_ = true;
    return engine_->Play();
}

HRESULT MediaEnginePlayer::pause() { return engine_ ? engine_->Pause() : E_UNEXPECTED; }

HRESULT MediaEnginePlayer::seek(std::int64_t positionMs) {
    // Wine 8's media engine does not seek (E_NOTIMPL): the file then plays on.
    return engine_ ? engine_->SetCurrentTime(static_cast<double>(positionMs) / 1000.0) : E_UNEXPECTED;
}

void MediaEnginePlayer::setVolume(int volume) {
    if (engine_) engine_->SetVolume(static_cast<double>(std::clamp(volume, 0, 100)) / 100.0);
}

void MediaEnginePlayer::onQueuedEvent(DWORD code, std::int64_t value) {
    if (!engine_) return;
    switch (code) {
    case MF_MEDIA_ENGINE_EVENT_LOADEDMETADATA:
    case MF_MEDIA_ENGINE_EVENT_FORMATCHANGE:
        learnShape();
        break;
    case MF_MEDIA_ENGINE_EVENT_PLAYING:
        confirmPause();  // what follows a pause is reported after it
        playing_ = true;
        setup_.reports->report(PlayerReport::Playing, S_OK);
        break;
    case MF_MEDIA_ENGINE_EVENT_FIRSTFRAMEREADY:
        // Drawn as soon as it is there: after the end of another file, the window shows
        // that file's last frame until then.
        if (!following_) drawFrame();
        break;
    case MF_MEDIA_ENGINE_EVENT_PAUSE: {
        playing_ = false;
        const ULONGLONG now = ::GetTickCount64();
        pauseToConfirm_ = PauseToConfirm{engine_->GetCurrentTime(), now, now};
        break;
    }
    case MF_MEDIA_ENGINE_EVENT_ENDED:
        confirmPause();
        playing_ = false;
        ended_ = true;
        setup_.reports->report(PlayerReport::Ended, S_OK);
        break;
    case MF_MEDIA_ENGINE_EVENT_ERROR:
        confirmPause();
        playing_ = false;
        setup_.reports->report(PlayerReport::Failed, static_cast<HRESULT>(value));
        break;
    default:
        break;
    }
}

DWORD MediaEnginePlayer::takeTurn() {
    if (!engine_ || following_) return INFINITE;  // nothing is drawn before it goes on
    if (playing_ || redrawWanted_) drawFrame();
    if (playing_) return turnInterval();
    if (pauseToConfirm_) return watchPausingClock();
    // Paused: a look at the screen still due is made on the picture standing.
    if (const std::optional<DWORD> look = msUntilLook()) {
        redrawWanted_ = true;
        return std::max<DWORD>(*look, 1);
    }
    return INFINITE;
}

DWORD MediaEnginePlayer::watchPausingClock() {
    const ULONGLONG now = ::GetTickCount64();
    const ULONGLONG sinceReading = now - pauseToConfirm_->readAtMs;
    if (sinceReading < kClockStillCheckMs) return static_cast<DWORD>(kClockStillCheckMs - sinceReading);
    const double clock = engine_->GetCurrentTime();
    if (clock == pauseToConfirm_->clock || now - pauseToConfirm_->toldAtMs >= kPauseConfirmWaitMs) {
        confirmPause();
        return INFINITE;
    }
    pauseToConfirm_->clock = clock;
    pauseToConfirm_->readAtMs = now;
    return kClockStillCheckMs;
}

void MediaEnginePlayer::confirmPause() {
    if (!pauseToConfirm_) return;
    pauseToConfirm_.reset();
    setup_.reports->report(PlayerReport::Paused, S_OK);
}

void MediaEnginePlayer::redraw() { redrawWanted_ = true; }

void MediaEnginePlayer::drawFrame() {
    LONGLONG frameTime = 0;
    // S_OK also when no new frame is due: only a new time stamp means a new frame.
    const bool fresh = engine_->OnVideoStreamTick(&frameTime) == S_OK && frameClock_.isNew(frameTime);
    const bool again = redrawWanted_ && frameClock_.drewAny();
    redrawWanted_ = false;
    if (!fresh && !again) return;
    if (fresh) frameClock_.drew(frameTime, clockNow());
    if (shape_.pixels.cx <= 0) learnShape();
    const ScreenSet::Pictures pictures = setup_.screens->drawn();
    const HRESULT drawn = drawInto(pictures);
    if (SUCCEEDED(drawn)) {
        if (fresh && !pictures.empty()) tally_.drew(::GetTickCount64());
        return;
    }
    if (deviceWasLost(drawn)) {
        // A driver reset took the device: this file ends here, the next one gets a new one.
        playing_ = false;
        setup_.reports->report(PlayerReport::Failed, drawn);
    } else if (!drawFailed_) {
        drawFailed_ = true;
        traceFailure(L"drawing a video frame", drawn);
    }
}

HRESULT MediaEnginePlayer::drawInto(const ScreenSet::Pictures& pictures) {
    // Outputs of windows no longer drawn into go, and those of windows now drawn by
    // another path (a window made anew elsewhere); each window gets the same frame. A
    // window has no output yet when it was not drawn into last time (it had died with its
    // host, or no path could be made for it).
    std::erase_if(outputs_, [&](const auto& output) {
        return std::find(pictures.begin(), pictures.end(), output.first) == pictures.end() || !output.second ||
               output.second->path() != output.first->drawingPath();
    });
    std::vector<PixelSize> targets;
    for (const std::shared_ptr<SharedPicture>& picture : pictures) {
        RECT client{};
        if (::GetClientRect(picture->window(), &client)) targets.push_back(PixelSize{client.right, client.bottom});
    }
    IMFMediaEngine* engine = engine_.Get();
    if (!frame_) return E_UNEXPECTED;
    frame_->begin(shape_,
                 [engine](ID3D11Texture2D* target, const MFVideoNormalizedRect& part, const RECT& into) {
                     const MFARGB black{0, 0, 0, 255};
                     return engine->TransferVideoFrame(target, &part, &into, &black);
                 },
                 std::move(targets));
    HRESULT result = S_OK;
    const DeviceWait deviceWait = [this] { waitForDevice(device_, kDeviceWaitLimitMs); };
    for (const std::shared_ptr<SharedPicture>& picture : pictures) {
        auto found = std::find_if(outputs_.begin(), outputs_.end(),
                                  [&](const auto& output) { return output.first == picture; });
        if (found == outputs_.end()) {
            outputs_.emplace_back(picture, nullptr);
            found = std::prev(outputs_.end());
        }
        if (!picture->owns(setup_.session)) continue;
        FrameOutput* output = outputFor(picture, found->second);
        if (!output) continue;
        const HWND window = picture->window();
        WindowScreenCheck& check = picture->screenCheck();
        check.aboutToDraw(window, deviceWait);
        const HRESULT drawn = output->draw(*frame_);
        if (FAILED(drawn) && SUCCEEDED(result)) result = drawn;
        if (SUCCEEDED(drawn)) {
            check.frameDrawn(
                window,
                [&](const std::vector<POINT>& points, SIZE size) { return readFrameColours(*frame_, size, points); },
                deviceWait);
        }
    }
    frame_->finish();
    return result;
}

FrameOutput* MediaEnginePlayer::outputFor(const std::shared_ptr<SharedPicture>& picture,
                                          std::unique_ptr<FrameOutput>& output) {
    WindowScreenCheck& check = picture->screenCheck();
    // One try per path at most: the walk ends on a path whose output can be made, or on
    // none.
    for (int tries = 0; tries <= static_cast<int>(DrawingPath::TopLevelDcCopy) + 1; ++tries) {
        const DrawingPath path = check.pathFor(picture->window());
        if (output && output->path() == path) return output.get();
        output.reset();
        // The swap chain stays from one player to the next on the same path: it holds the
        // last frame. Another Direct3D path makes its own (one per window); a copy in
        // memory leaves it be: under Wine frames taken through memory came out black once
        // the swap chain had gone, and where it keeps GDI from showing (the flip model) the
        // copy is tried again in a window made anew.
        if (check.outputChangesTo(path) && drawsThroughDirect3D(path)) picture->letGoOfSwapChain();
        HRESULT made = S_OK;
        output = makeFrameOutput(path, device_, picture, setup_.session, made);
        if (output) return output.get();
        check.cannotBeMade(picture->window(), made);
    }
    return nullptr;
}

std::optional<DWORD> MediaEnginePlayer::msUntilLook() const {
    std::optional<DWORD> soonest;
    for (const auto& output : outputs_) {
        const std::optional<DWORD> due = output.first->screenCheck().msUntilLook();
        if (due && (!soonest || *due < *soonest)) soonest = due;
    }
    return soonest;
}

DWORD MediaEnginePlayer::turnInterval() const {
    // Read after the draw, so that the wait is what is left of the frame.
    return frameClock_.msToNextLook(clockNow());
}

std::optional<double> MediaEnginePlayer::clockSeconds() const {
    const double seconds = engine_->GetCurrentTime();
    if (!std::isfinite(seconds) || seconds < 0) return std::nullopt;
    return seconds;
}

std::optional<std::int64_t> MediaEnginePlayer::clockNow() const {
    const std::optional<double> seconds = clockSeconds();
    if (!seconds) return std::nullopt;
    return std::llround(*seconds * 1e7);  // in the frames' 100 ns units
}

void MediaEnginePlayer::learnShape() {
    DWORD width = 0;
    DWORD height = 0;
    if (FAILED(engine_->GetNativeVideoSize(&width, &height)) || width == 0 || height == 0) return;
    shape_.pixels = SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
    DWORD aspectX = 0;
    DWORD aspectY = 0;
    // The picture's shape: its size, or the aspect ratio the file gives for it.
    if (SUCCEEDED(engine_->GetVideoAspectRatio(&aspectX, &aspectY)) && aspectX > 0 && aspectY > 0) {
        shape_.display = SIZE{static_cast<LONG>(aspectX), static_cast<LONG>(aspectY)};
    } else {
        shape_.display = shape_.pixels;
    }
}

std::int64_t MediaEnginePlayer::positionMs() {
    if (!engine_) return -1;
    const std::optional<double> seconds = clockSeconds();
    return seconds ? std::llround(*seconds * 1000.0) : -1;
}

PlayerFacts MediaEnginePlayer::facts() {
    PlayerFacts facts;
    if (!engine_) return facts;
    const double seconds = engine_->GetDuration();
    if (std::isfinite(seconds) && seconds > 0) facts.durationMs = std::llround(seconds * 1000.0);
    if (shape_.pixels.cx <= 0) learnShape();
    facts.videoSize = shape_.pixels;
    return facts;
}

void MediaEnginePlayer::shutDown() {
    // A source that never played waits for no sample.
    if (engine_ && played_ && !ended_) quiesce();
    playing_ = false;
    if (const std::string note = tally_.note(); !note.empty()) traceNote(std::wstring(note.begin(), note.end()));
    tally_ = FrameTally{};
    outputs_.clear();
    frame_.reset();
    if (engine_) engine_->Shutdown();
    if (events_) events_->detach();
    engine_.Reset();
    events_.Reset();
    device_ = VideoDevice{};
}

void MediaEnginePlayer::quiesce() {
    if (FAILED(engine_->Pause())) return;
    // Only the pause matters now: the session has been let go.
    const ULONGLONG end = ::GetTickCount64() + kPauseConfirmWaitMs;
    for (bool paused = false; !paused;) {
        const ULONGLONG now = ::GetTickCount64();
        if (now >= end) return;
        ::WaitForSingleObject(setup_.inbox->event(), static_cast<DWORD>(end - now));
        for (const SessionItem& item : setup_.inbox->takeAll()) {
            paused = paused || (item.kind == SessionItem::Kind::PlayerEvent && item.code == MF_MEDIA_ENGINE_EVENT_PAUSE);
        }
    }
    ::Sleep(kPauseSettleMs);
}
