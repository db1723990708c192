#include "support/bare_mfplay.h"

#include "engine/media/media_foundation.h"
#include "support/message_wait.h"

#include <mfplay.h>

#include <wrl/client.h>

#include <atomic>
#include <cstdint>
#include <thread>

using Microsoft::WRL::ComPtr;

namespace {

constexpr DWORD kOpenTimeoutMs = 10000;
// A pattern that fails this many files in a row will not play the rest either.
constexpr int kFailuresInARowToGiveUp = 3;
constexpr DWORD kPauseTimeoutMs = 2000;
constexpr DWORD kShutdownTimeoutMs = 10000;
// Each file is paused this long before its end: under Wine 8 a player that runs into
// the end of a file hangs in its video renderer now and then (no end event, and a
// later Shutdown or media item hangs with it). The engine stops early for the same
// reason.
constexpr std::int64_t kEndMarginMs = 120;
// A file whose clock never gets near its end is given up on after its length and this.
constexpr DWORD kEndGraceMs = 5000;

// Remembers which of the player's events have arrived for the current file. One object
// serves a whole run: a player still delivers events queued before its shutdown.
class EventFlags final : public IMFPMediaPlayerCallback {
public:
    void reset(IMFPMediaPlayer* player) {
        current = player;
        created.Reset();
        createFailed = false;
        itemSet = false;
        playing = false;
        ended = false;
        failed = false;
        paused = false;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IMFPMediaPlayerCallback)) {
            *object = static_cast<IMFPMediaPlayerCallback*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = ::InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    void STDMETHODCALLTYPE OnMediaPlayerEvent(MFP_EVENT_HEADER* event) override {
        if (event->pMediaPlayer != current) return;
        switch (event->eEventType) {
        case MFP_EVENT_TYPE_MEDIAITEM_CREATED:
            if (SUCCEEDED(event->hrEvent)) created = MFP_GET_MEDIAITEM_CREATED_EVENT(event)->pMediaItem;
            else createFailed = true;
            break;
        case MFP_EVENT_TYPE_MEDIAITEM_SET:
            itemSet = true;
            failed = failed || FAILED(event->hrEvent);
            break;
        case MFP_EVENT_TYPE_PLAY:
            playing = SUCCEEDED(event->hrEvent);
            failed = failed || FAILED(event->hrEvent);
            break;
        case MFP_EVENT_TYPE_PAUSE:
            paused = true;
            break;
        case MFP_EVENT_TYPE_PLAYBACK_ENDED:
            ended = true;
            break;
        case MFP_EVENT_TYPE_ERROR:
            failed = true;
            break;
        default:
            break;
        }
    }

    IMFPMediaPlayer* current = nullptr;  // compared only, never called
    ComPtr<IMFPMediaItem> created;
    bool createFailed = false;
    bool itemSet = false;
    bool playing = false;
    bool ended = false;
    bool failed = false;
    bool paused = false;

private:
    ~EventFlags() = default;
    LONG references_ = 1;
};

// Players hold the flags by reference and may deliver events after the run.
ComPtr<EventFlags> newEventFlags() {
    ComPtr<EventFlags> flags;
    flags.Attach(new EventFlags());
    return flags;
}

std::int64_t readTimeMs(HRESULT result, PROPVARIANT& value) {
    std::int64_t ms = -1;
    if (SUCCEEDED(result) && (value.vt == VT_UI8 || value.vt == VT_I8)) ms = value.hVal.QuadPart / 10000;
    ::PropVariantClear(&value);
    return ms;
}

std::int64_t durationMs(IMFPMediaPlayer* player) {
    PROPVARIANT value;
    ::PropVariantInit(&value);
    return readTimeMs(player->GetDuration(GUID_NULL, &value), value);
}

std::int64_t positionMs(IMFPMediaPlayer* player) {
    PROPVARIANT value;
    ::PropVariantInit(&value);
    return readTimeMs(player->GetPosition(GUID_NULL, &value), value);
}

// Opens `path` as a new media item of `player` and starts it. The item is made
// asynchronously: under Wine a synchronous open on this thread hangs now and then (a
// media source that never finishes finding its type), which would stop the whole run.
bool openAndPlay(IMFPMediaPlayer* player, const std::wstring& path, EventFlags& events) {
    return SUCCEEDED(player->CreateMediaItemFromURL(path.c_str(), FALSE, 0, nullptr)) &&
           pumpUntil([&] { return events.created || events.createFailed; }, kOpenTimeoutMs) && events.created &&
           SUCCEEDED(player->SetMediaItem(events.created.Get())) &&
           pumpUntil([&] { return events.itemSet; }, kOpenTimeoutMs) && !events.failed && SUCCEEDED(player->Play());
}

void noteFailure(BareMfplayRun& run) {
    ++run.failed;
    ++run.failedInARow;
}

// Waits for the current file to start, then pauses it just before its end (or takes
// the player's end event, should it come first); counts how it went.
void playToTheEnd(IMFPMediaPlayer* player, EventFlags& events, BareMfplayRun& run) {
    if (!pumpUntil([&] { return events.playing || events.failed; }, kOpenTimeoutMs) || events.failed) {
        noteFailure(run);
        return;
    }
    const std::int64_t length = durationMs(player);
    const bool reached = pumpUntil(
        [&] { return events.ended || events.failed || positionMs(player) >= length - kEndMarginMs; },
        static_cast<DWORD>(length + kEndGraceMs));
    if (!reached || events.failed) {
        noteFailure(run);
        return;
    }
    ++run.played;
    run.failedInARow = 0;
    if (events.ended) return;
    events.paused = false;
    if (SUCCEEDED(player->Pause())) pumpUntil([&] { return events.paused; }, kPauseTimeoutMs);
}

// Shuts the player down on a thread of its own while this one keeps handling its
// messages: under Wine 8 a Shutdown on the thread that created the player hangs now and
// then. The last release stays on this thread, where the player's event window lives.
void shutDown(ComPtr<IMFPMediaPlayer>& player) {
    std::atomic<bool> done{false};
    std::thread closer([&] {
        const HRESULT apartment = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        player->Shutdown();
        if (SUCCEEDED(apartment)) ::CoUninitialize();
        done = true;
    });
    if (pumpUntil([&] { return done.load(); }, kShutdownTimeoutMs)) {
        closer.join();
        player.Reset();
    } else {
        closer.detach();  // hung: the player stays with it
        player.Detach();
    }
}

bool givenUp(const BareMfplayRun& run) {
    return run.failedInARow >= kFailuresInARowToGiveUp;
}

void playWithNewPlayers(const std::wstring& path, int count, HWND window, const std::function<void(int)>& afterEach,
                        BareMfplayRun& run) {
    const ComPtr<EventFlags> flags = newEventFlags();
    EventFlags& events = *flags.Get();
    for (int played = 1; played <= count && !givenUp(run); ++played) {
        ComPtr<IMFPMediaPlayer> player;
        if (FAILED(createMediaPlayer(nullptr, false, flags.Get(), window, &player)) || !player) {
            noteFailure(run);
        } else {
            events.reset(player.Get());
            if (openAndPlay(player.Get(), path, events)) playToTheEnd(player.Get(), events, run);  // ends paused
            else noteFailure(run);
            shutDown(player);
        }
        afterEach(played);
    }
}

void playWithNewItems(const std::wstring& path, int count, HWND window, const std::function<void(int)>& afterEach,
                      BareMfplayRun& run) {
    const ComPtr<EventFlags> flags = newEventFlags();
    EventFlags& events = *flags.Get();
    ComPtr<IMFPMediaPlayer> player;
    if (FAILED(createMediaPlayer(nullptr, false, flags.Get(), window, &player)) || !player) {
        run.failed = 1;
        return;
    }
    for (int played = 1; played <= count && !givenUp(run); ++played) {
        events.reset(player.Get());
        if (openAndPlay(player.Get(), path, events)) playToTheEnd(player.Get(), events, run);
        else noteFailure(run);
        afterEach(played);
    }
    shutDown(player);
}

}  // namespace

const char* patternName(BareMfplayPattern pattern) {
    return pattern == BareMfplayPattern::NewPlayerPerFile ? "bare MFPlay, new player per file"
                                                          : "bare MFPlay, new item per file";
}

BareMfplayRun playOneAfterAnother(BareMfplayPattern pattern, const std::wstring& path, int count, HWND window,
                                  const std::function<void(int played)>& afterEach) {
    BareMfplayRun run;
    if (pattern == BareMfplayPattern::NewPlayerPerFile) playWithNewPlayers(path, count, window, afterEach, run);
    else playWithNewItems(path, count, window, afterEach, run);
    return run;
}
