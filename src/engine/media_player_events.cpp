/*
 * A reference-counted COM callback that passes MFPlay's events to a receiver and drops them once
 * the receiver pointer has been cleared.
 */
#include "engine/media_player_events.h"

#include <new>

using Microsoft::WRL::ComPtr;

ComPtr<MediaPlayerEventSink> MediaPlayerEventSink::create(MediaPlayerEventReceiver* receiver) {
    ComPtr<MediaPlayerEventSink> sink;
    // The count starts at 1 and Attach takes that reference over without adding one; a failed
    // allocation gives an empty pointer.
    sink.Attach(new (std::nothrow) MediaPlayerEventSink(receiver));
    return sink;
}

HRESULT MediaPlayerEventSink::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IMFPMediaPlayerCallback)) {
        *object = static_cast<IMFPMediaPlayerCallback*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG MediaPlayerEventSink::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }

ULONG MediaPlayerEventSink::Release() {
    // The new count is kept in a local because the object may be deleted before the return.
    const LONG left = ::InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

void MediaPlayerEventSink::OnMediaPlayerEvent(MFP_EVENT_HEADER* event) {
    if (event && receiver_) receiver_->onMediaPlayerEvent(*event);
}
