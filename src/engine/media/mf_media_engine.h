/*
 * Lets the program create and drive the system's media engine through COM. A class factory, made
 * from kClassFactory, builds an engine from an attribute store holding the callback, device
 * manager and output format under the keys at the end. The engine then reports through
 * IMFMediaEngineNotify, while its frames are fetched by asking OnVideoStreamTick for a new one and
 * copying it with TransferVideoFrame. The enums name the numbers that travel through these calls.
 */
#pragma once
// Media Foundation's media engine (Windows 8 and later), declared here because
// mingw-w64's headers do not have it. Only what the engine uses, in the order and with
// the identifiers of the Windows SDK's mfmediaengine.h: the method order is the
// interface's binary layout.

#include <windows.h>
#include <mfidl.h>
#include <mfobjects.h>
#include <evr.h>  // MFVideoNormalizedRect

#undef GetCurrentTime  // winbase.h's macro would rename IMFMediaEngine's method

// Unscoped, so the plain USHORT from IMFMediaError::GetErrorCode can be compared with these names
// without a cast.
enum MF_MEDIA_ENGINE_ERR : USHORT {
    MF_MEDIA_ENGINE_ERR_NOERROR = 0,
    MF_MEDIA_ENGINE_ERR_ABORTED = 1,
    MF_MEDIA_ENGINE_ERR_NETWORK = 2,
    MF_MEDIA_ENGINE_ERR_DECODE = 3,
    MF_MEDIA_ENGINE_ERR_SRC_NOT_SUPPORTED = 4,
    MF_MEDIA_ENGINE_ERR_ENCRYPTED = 5,
};

// Arrives as the plain DWORD `event` of EventNotify. The engine also sends events that are not
// named here, so a receiver has to let unknown values pass.
enum MF_MEDIA_ENGINE_EVENT : DWORD {
    MF_MEDIA_ENGINE_EVENT_LOADSTART = 1,
    MF_MEDIA_ENGINE_EVENT_PROGRESS = 2,
    MF_MEDIA_ENGINE_EVENT_SUSPEND = 3,
    MF_MEDIA_ENGINE_EVENT_ABORT = 4,
    // With this event, param1 carries an MF_MEDIA_ENGINE_ERR value and param2 an HRESULT with the
    // detail.
    MF_MEDIA_ENGINE_EVENT_ERROR = 5,
    MF_MEDIA_ENGINE_EVENT_EMPTIED = 6,
    MF_MEDIA_ENGINE_EVENT_STALLED = 7,
    MF_MEDIA_ENGINE_EVENT_PLAY = 8,
    MF_MEDIA_ENGINE_EVENT_PAUSE = 9,
    // From here on the duration and the native video size can be asked for; before it they are not
    // known.
    MF_MEDIA_ENGINE_EVENT_LOADEDMETADATA = 10,
    MF_MEDIA_ENGINE_EVENT_LOADEDDATA = 11,
    MF_MEDIA_ENGINE_EVENT_WAITING = 12,
    MF_MEDIA_ENGINE_EVENT_PLAYING = 13,
    MF_MEDIA_ENGINE_EVENT_CANPLAY = 14,
    MF_MEDIA_ENGINE_EVENT_CANPLAYTHROUGH = 15,
    MF_MEDIA_ENGINE_EVENT_SEEKING = 16,
    MF_MEDIA_ENGINE_EVENT_SEEKED = 17,
    MF_MEDIA_ENGINE_EVENT_TIMEUPDATE = 18,
    MF_MEDIA_ENGINE_EVENT_ENDED = 19,
    MF_MEDIA_ENGINE_EVENT_RATECHANGE = 20,
    MF_MEDIA_ENGINE_EVENT_DURATIONCHANGE = 21,
    MF_MEDIA_ENGINE_EVENT_VOLUMECHANGE = 22,
    // The numbers from 1000 on are Media Foundation's own additions; those above mirror the events
    // of the HTML media element.
    MF_MEDIA_ENGINE_EVENT_FORMATCHANGE = 1000,
    MF_MEDIA_ENGINE_EVENT_FIRSTFRAMEREADY = 1009,
};

// MISSING stands for no preload setting at all, EMPTY for one present without a value.
enum MF_MEDIA_ENGINE_PRELOAD : int {
    MF_MEDIA_ENGINE_PRELOAD_MISSING = 0,
    MF_MEDIA_ENGINE_PRELOAD_EMPTY = 1,
    MF_MEDIA_ENGINE_PRELOAD_NONE = 2,
    MF_MEDIA_ENGINE_PRELOAD_METADATA = 3,
    MF_MEDIA_ENGINE_PRELOAD_AUTOMATIC = 4,
};

// Has no enumerators because only the type is needed, for the signature of CanPlayType. The fixed
// int gives the answer written through the pointer its four bytes.
enum MF_MEDIA_ENGINE_CANPLAY : int {};

// Only pointers to these two appear below, so a forward declaration is enough. Calling a method on
// either would need its full declaration, again in binary order.
interface IMFMediaTimeRange;
interface IMFMediaEngineSrcElements;

// Pairs a general code, one of MF_MEDIA_ENGINE_ERR, with an extended HRESULT that tells more about
// the cause. IMFMediaEngine::GetError hands one out, or null when there has been no error.
MIDL_INTERFACE("fc0e10d2-ab2a-4501-a951-06bb1075184c")
IMFMediaError : public IUnknown {
public:
    virtual USHORT STDMETHODCALLTYPE GetErrorCode() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetExtendedErrorCode() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetErrorCode(MF_MEDIA_ENGINE_ERR error) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetExtendedErrorCode(HRESULT error) = 0;
};

// Implemented by the program and called by the engine, on Media Foundation's threads and not on
// the one that created the engine. An implementation must therefore pass events on to its own
// thread before touching state that belongs there. param1 is as wide as a pointer, param2 always
// 32 bits.
MIDL_INTERFACE("fee7c112-e776-42b5-9bbf-0048524e2bd5")
IMFMediaEngineNotify : public IUnknown {
public:
    virtual HRESULT STDMETHODCALLTYPE EventNotify(DWORD event, DWORD_PTR param1, DWORD param2) = 0;
};

// Unused methods must stay, since each holds a slot: without GetLoop, a call to Play would land in
// SetLoop. Times are doubles in seconds, so 1500 ms is 1.5, and GetDuration can give NaN or
// infinity, which must be tested before converting to an integer. OnVideoStreamTick answers
// S_FALSE when there is no new frame, so SUCCEEDED alone does not show that one is ready. Shutdown
// has to be called before the last reference is released.
MIDL_INTERFACE("98a1b0bb-03eb-4935-ae7c-93c1fa0e1c93")
IMFMediaEngine : public IUnknown {
public:
    virtual HRESULT STDMETHODCALLTYPE GetError(IMFMediaError** error) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetErrorCode(MF_MEDIA_ENGINE_ERR error) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSourceElements(IMFMediaEngineSrcElements* elements) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSource(BSTR url) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentSource(BSTR* url) = 0;
    virtual USHORT STDMETHODCALLTYPE GetNetworkState() = 0;
    virtual MF_MEDIA_ENGINE_PRELOAD STDMETHODCALLTYPE GetPreload() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPreload(MF_MEDIA_ENGINE_PRELOAD preload) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBuffered(IMFMediaTimeRange** buffered) = 0;
    virtual HRESULT STDMETHODCALLTYPE Load() = 0;
    virtual HRESULT STDMETHODCALLTYPE CanPlayType(BSTR type, MF_MEDIA_ENGINE_CANPLAY* answer) = 0;
    virtual USHORT STDMETHODCALLTYPE GetReadyState() = 0;
    virtual BOOL STDMETHODCALLTYPE IsSeeking() = 0;
    virtual double STDMETHODCALLTYPE GetCurrentTime() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCurrentTime(double seekTime) = 0;
    virtual double STDMETHODCALLTYPE GetStartTime() = 0;
    virtual double STDMETHODCALLTYPE GetDuration() = 0;
    virtual BOOL STDMETHODCALLTYPE IsPaused() = 0;
    virtual double STDMETHODCALLTYPE GetDefaultPlaybackRate() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDefaultPlaybackRate(double rate) = 0;
    virtual double STDMETHODCALLTYPE GetPlaybackRate() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPlaybackRate(double rate) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPlayed(IMFMediaTimeRange** played) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSeekable(IMFMediaTimeRange** seekable) = 0;
    virtual BOOL STDMETHODCALLTYPE IsEnded() = 0;
    virtual BOOL STDMETHODCALLTYPE GetAutoPlay() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAutoPlay(BOOL autoPlay) = 0;
    virtual BOOL STDMETHODCALLTYPE GetLoop() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetLoop(BOOL loop) = 0;
    virtual HRESULT STDMETHODCALLTYPE Play() = 0;
    virtual HRESULT STDMETHODCALLTYPE Pause() = 0;
    virtual BOOL STDMETHODCALLTYPE GetMuted() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMuted(BOOL muted) = 0;
    virtual double STDMETHODCALLTYPE GetVolume() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetVolume(double volume) = 0;
    virtual BOOL STDMETHODCALLTYPE HasVideo() = 0;
    virtual BOOL STDMETHODCALLTYPE HasAudio() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNativeVideoSize(DWORD* cx, DWORD* cy) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVideoAspectRatio(DWORD* cx, DWORD* cy) = 0;
    virtual HRESULT STDMETHODCALLTYPE Shutdown() = 0;
    virtual HRESULT STDMETHODCALLTYPE TransferVideoFrame(IUnknown* destination, const MFVideoNormalizedRect* source,
                                                         const RECT* destinationRect, const MFARGB* border) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnVideoStreamTick(LONGLONG* presentationTime) = 0;
};

// CreateInstance reads its settings from `attributes`, so the callback and the other keys must be
// stored there before the call. The caller owns the reference it receives.
MIDL_INTERFACE("4D645ACE-26AA-4688-9BE1-DF3516990B93")
IMFMediaEngineClassFactory : public IUnknown {
public:
    virtual HRESULT STDMETHODCALLTYPE CreateInstance(DWORD flags, IMFAttributes* attributes, IMFMediaEngine** engine) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateTimeRange(IMFMediaTimeRange** range) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateError(IMFMediaError** error) = 0;
};

#ifdef __CRT_UUID_DECL
// Where this macro exists, __uuidof takes its value from here and not from MIDL_INTERFACE, so both
// spellings of an identifier must change together. The last two groups of the string become single
// bytes: a951-06bb... is written 0xa9, 0x51, 0x06, 0xbb and so on.
__CRT_UUID_DECL(IMFMediaError, 0xfc0e10d2, 0xab2a, 0x4501, 0xa9, 0x51, 0x06, 0xbb, 0x10, 0x75, 0x18, 0x4c)
__CRT_UUID_DECL(IMFMediaEngineNotify, 0xfee7c112, 0xe776, 0x42b5, 0x9b, 0xbf, 0x00, 0x48, 0x52, 0x4e, 0x2b, 0xd5)
__CRT_UUID_DECL(IMFMediaEngine, 0x98a1b0bb, 0x03eb, 0x4935, 0xae, 0x7c, 0x93, 0xc1, 0xfa, 0x0e, 0x1c, 0x93)
__CRT_UUID_DECL(IMFMediaEngineClassFactory, 0x4d645ace, 0x26aa, 0x4688, 0x9b, 0xe1, 0xdf, 0x35, 0x16, 0x99, 0x0b, 0x93)
#endif

namespace media_engine_guid {
// CLSID_MFMediaEngineClassFactory
inline constexpr GUID kClassFactory{0xb44392da, 0x499b, 0x446b, {0xa4, 0xcb, 0x00, 0x5f, 0xea, 0xd0, 0xe6, 0xd5}};
// MF_MEDIA_ENGINE_CALLBACK: the IMFMediaEngineNotify that receives the events.
inline constexpr GUID kCallback{0xc60381b8, 0x83a4, 0x41f8, {0xa3, 0xd0, 0xde, 0x05, 0x07, 0x68, 0x49, 0xa9}};
// MF_MEDIA_ENGINE_DXGI_MANAGER: frame-server mode on this device.
inline constexpr GUID kDxgiManager{0x065702da, 0x1094, 0x486d, {0x86, 0x17, 0xee, 0x7c, 0xc4, 0xee, 0x46, 0x48}};
// MF_MEDIA_ENGINE_VIDEO_OUTPUT_FORMAT: the DXGI format of transferred frames.
inline constexpr GUID kVideoOutputFormat{0x5066893c, 0x8cf9, 0x42bc, {0x8b, 0x8a, 0x47, 0x22, 0x12, 0xe5, 0x27, 0x26}};
}  // namespace media_engine_guid
