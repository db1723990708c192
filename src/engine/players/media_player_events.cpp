/*
 * Creates the sink that MFPlay calls and passes its events on while a receiver is set.
 */
#include "engine/players/media_player_events.h"

#include <new>

using Microsoft::WRL::ComPtr;

ComPtr<MediaPlayerEventSink> MediaPlayerEventSink::create(MediaPlayerEventReceiver* receiver) {
    ComPtr<MediaPlayerEventSink> sink;
    // Null when memory runs out; Attach adds no reference.
    sink.Attach(new (std::nothrow) MediaPlayerEventSink(receiver));
    return sink;
}

void MediaPlayerEventSink::OnMediaPlayerEvent(MFP_EVENT_HEADER* event) {
    if (event && receiver_) receiver_->onMediaPlayerEvent(*event);
}
