#pragma once
// Hands MFPlay's events to their receiver until the receiver lets go. MFPlay holds its
// callback by reference and may still deliver events that were queued before the
// player was shut down; after detach() those are dropped.

#include <windows.h>
#include <mfplay.h>
#include <wrl/client.h>

class MediaPlayerEventReceiver {
public:
    virtual void onMediaPlayerEvent(MFP_EVENT_HEADER& event) = 0;

protected:
    ~MediaPlayerEventReceiver() = default;
};

class MediaPlayerEventSink final : public IMFPMediaPlayerCallback {
public:
    static Microsoft::WRL::ComPtr<MediaPlayerEventSink> create(MediaPlayerEventReceiver* receiver);

    void detach() { receiver_ = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    void STDMETHODCALLTYPE OnMediaPlayerEvent(MFP_EVENT_HEADER* event) override;

private:
    explicit MediaPlayerEventSink(MediaPlayerEventReceiver* receiver) : receiver_(receiver) {}
    ~MediaPlayerEventSink() = default;

    LONG references_ = 1;
    MediaPlayerEventReceiver* receiver_;
};
