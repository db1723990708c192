#pragma once
// Hands MFPlay's events to their receiver until the receiver lets go. MFPlay holds its
// callback by reference and may still deliver events that were queued before the
// player was shut down; after detach() those are dropped.

#include "util/com_object.h"

#include <windows.h>
#include <mfplay.h>
#include <wrl/client.h>

class MediaPlayerEventReceiver {
public:
    virtual void onMediaPlayerEvent(MFP_EVENT_HEADER& event) = 0;

protected:
    ~MediaPlayerEventReceiver() = default;
};

class MediaPlayerEventSink final : public ComObject<IMFPMediaPlayerCallback> {
public:
    static Microsoft::WRL::ComPtr<MediaPlayerEventSink> create(MediaPlayerEventReceiver* receiver);

    void detach() { receiver_ = nullptr; }

    void STDMETHODCALLTYPE OnMediaPlayerEvent(MFP_EVENT_HEADER* event) override;

private:
    explicit MediaPlayerEventSink(MediaPlayerEventReceiver* receiver) : receiver_(receiver) {}

    MediaPlayerEventReceiver* receiver_;
};
