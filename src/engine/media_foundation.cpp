/*
 * Looks up four Media Foundation functions by name at run time and wraps them for the engine. The
 * wrappers go through entryPoints(), which fills one shared table on first use. A function that
 * cannot be found stays null there, and the wrappers turn that into a failure code or a use that
 * never started. MediaFoundationUse pairs a successful startup with one shutdown, and moving it
 * hands that duty on.
 */
#include "engine/media_foundation.h"

#include <mfapi.h>

#include <string>
#include <utility>

namespace {

HMODULE loadSystemLibrary(const wchar_t* name) {
    HMODULE module = ::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Only a rejected flag leads to the second attempt; when the library is simply missing, null
    // goes back at once.
    if (module || ::GetLastError() != ERROR_INVALID_PARAMETER) return module;
    // Windows 7 without KB2533623 knows no LOAD_LIBRARY_SEARCH_* flags: name the
    // System32 file in full instead.
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    // When the buffer is too small, GetSystemDirectoryW returns the size it needs, so MAX_PATH or
    // more means that `folder` holds no usable path.
    if (length == 0 || length >= MAX_PATH) return nullptr;
    return ::LoadLibraryW((std::wstring(folder, length) + L"\\" + name).c_str());
}

template <typename Function>
Function entryPoint(const wchar_t* library, const char* name) {
    HMODULE module = loadSystemLibrary(library);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

using CreatePlayerFunction = HRESULT(STDAPICALLTYPE*)(LPCWSTR, BOOL, MFP_CREATION_OPTIONS,
                                                      IMFPMediaPlayerCallback*, HWND, IMFPMediaPlayer**);
using CreateResolverFunction = HRESULT(STDAPICALLTYPE*)(IMFSourceResolver**);
using StartupFunction = HRESULT(STDAPICALLTYPE*)(ULONG, DWORD);
using ShutdownFunction = HRESULT(STDAPICALLTYPE*)();

// The libraries are loaded once and never unloaded: Media Foundation's work-queue
// threads can still run their code after the last object has been released.
struct MediaFoundationEntryPoints {
    CreatePlayerFunction createPlayer = entryPoint<CreatePlayerFunction>(L"mfplay.dll", "MFPCreateMediaPlayer");
    CreateResolverFunction createResolver = entryPoint<CreateResolverFunction>(L"mfplat.dll", "MFCreateSourceResolver");
    StartupFunction startup = entryPoint<StartupFunction>(L"mfplat.dll", "MFStartup");
    ShutdownFunction shutdown = entryPoint<ShutdownFunction>(L"mfplat.dll", "MFShutdown");
};

const MediaFoundationEntryPoints& entryPoints() {
    static const MediaFoundationEntryPoints loaded;
    return loaded;
}

}  // namespace

HRESULT createMediaPlayer(const wchar_t* url, bool startPlayback, IMFPMediaPlayerCallback* callback,
                          HWND videoWindow, IMFPMediaPlayer** player) {
    if (!player) return E_POINTER;
    *player = nullptr;
    const auto create = entryPoints().createPlayer;
    if (!create) return E_NOINTERFACE;
    return create(url, startPlayback ? TRUE : FALSE, MFP_OPTION_NONE, callback, videoWindow, player);
}

HRESULT createSourceResolver(IMFSourceResolver** resolver) {
    if (!resolver) return E_POINTER;
    *resolver = nullptr;
    const auto create = entryPoints().createResolver;
    return create ? create(resolver) : E_NOINTERFACE;
}

MediaFoundationUse::MediaFoundationUse() {
    const auto& api = entryPoints();
    // Startup is tried only when shutdown was found too, so that the destructor can undo it.
    started_ = api.startup && api.shutdown && SUCCEEDED(api.startup(MF_VERSION, MFSTARTUP_FULL));
}

MediaFoundationUse::~MediaFoundationUse() {
    if (started_) entryPoints().shutdown();
}

// `other` is left not started, so its destructor skips the shutdown that the new object now owes.
MediaFoundationUse::MediaFoundationUse(MediaFoundationUse&& other) noexcept
    : started_(std::exchange(other.started_, false)) {}
