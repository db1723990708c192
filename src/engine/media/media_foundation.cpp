/*
 * Forwards media calls through one table of function pointers that is filled on first use, so an
 * absent export disables only the wrappers that need it. The creating wrappers first null the
 * caller's output, then call through the table. The two list queries report no errors: they return
 * what they could collect, possibly nothing. MediaFoundationUse goes through the same table to
 * pair a successful startup with one shutdown.
 */
#include "engine/media/media_foundation.h"

#include "util/system_library.h"

#include <mfapi.h>

#include <iterator>
#include <string>

namespace {

using CreatePlayerFunction = HRESULT(STDAPICALLTYPE*)(LPCWSTR, BOOL, MFP_CREATION_OPTIONS,
                                                      IMFPMediaPlayerCallback*, HWND, IMFPMediaPlayer**);
using CreateResolverFunction = HRESULT(STDAPICALLTYPE*)(IMFSourceResolver**);
using CreateAttributesFunction = HRESULT(STDAPICALLTYPE*)(IMFAttributes**, UINT32);
using CreateDeviceManagerFunction = HRESULT(STDAPICALLTYPE*)(UINT*, IMFDXGIDeviceManager**);
using CreateDeviceFunction = HRESULT(WINAPI*)(IDXGIAdapter*, D3D_DRIVER_TYPE, HMODULE, UINT,
                                              const D3D_FEATURE_LEVEL*, UINT, UINT, ID3D11Device**,
                                              D3D_FEATURE_LEVEL*, ID3D11DeviceContext**);
using SupportedTypesFunction = HRESULT(STDAPICALLTYPE*)(PROPVARIANT*);
using StartupFunction = HRESULT(STDAPICALLTYPE*)(ULONG, DWORD);
using ShutdownFunction = HRESULT(STDAPICALLTYPE*)();

// The libraries are loaded once and never unloaded: Media Foundation's work-queue
// threads can still run their code after the last object has been released.
struct MediaEntryPoints {
    CreatePlayerFunction createPlayer = systemEntryPoint<CreatePlayerFunction>(L"mfplay.dll", "MFPCreateMediaPlayer");
    CreateResolverFunction createResolver =
        systemEntryPoint<CreateResolverFunction>(L"mfplat.dll", "MFCreateSourceResolver");
    CreateAttributesFunction createAttributes =
        systemEntryPoint<CreateAttributesFunction>(L"mfplat.dll", "MFCreateAttributes");
    CreateDeviceManagerFunction createDeviceManager =
        systemEntryPoint<CreateDeviceManagerFunction>(L"mfplat.dll", "MFCreateDXGIDeviceManager");
    CreateDeviceFunction createDevice = systemEntryPoint<CreateDeviceFunction>(L"d3d11.dll", "D3D11CreateDevice");
    SupportedTypesFunction supportedMimeTypes =
        systemEntryPoint<SupportedTypesFunction>(L"mf.dll", "MFGetSupportedMimeTypes");
    StartupFunction startup = systemEntryPoint<StartupFunction>(L"mfplat.dll", "MFStartup");
    ShutdownFunction shutdown = systemEntryPoint<ShutdownFunction>(L"mfplat.dll", "MFShutdown");
};

// The function-local static delays loading until the first call, and the language makes other
// threads wait while it is being built. Afterwards the table is constant and can be read without a
// lock.
const MediaEntryPoints& entryPoints() {
    static const MediaEntryPoints loaded;
    return loaded;
}

// Nulls the output before anything can fail, so that a wrapper returning E_NOINTERFACE leaves a
// null pointer behind and not the caller's old value. Only a null `out` fails.
template <typename Result>
HRESULT clearedOut(Result** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return S_OK;
}

}  // namespace

HRESULT createMediaPlayer(const wchar_t* url, bool startPlayback, IMFPMediaPlayerCallback* callback,
                          HWND videoWindow, IMFPMediaPlayer** player) {
    if (FAILED(clearedOut(player))) return E_POINTER;
    const auto create = entryPoints().createPlayer;
    if (!create) return E_NOINTERFACE;
    return create(url, startPlayback ? TRUE : FALSE, MFP_OPTION_NONE, callback, videoWindow, player);
}

HRESULT createSourceResolver(IMFSourceResolver** resolver) {
    if (FAILED(clearedOut(resolver))) return E_POINTER;
    const auto create = entryPoints().createResolver;
    return create ? create(resolver) : E_NOINTERFACE;
}

// `initialSize` is the number of attributes to reserve room for, not a limit. The system function
// takes its arguments in the opposite order.
HRESULT createAttributes(UINT32 initialSize, IMFAttributes** attributes) {
    if (FAILED(clearedOut(attributes))) return E_POINTER;
    const auto create = entryPoints().createAttributes;
    return create ? create(attributes, initialSize) : E_NOINTERFACE;
}

HRESULT createDxgiDeviceManager(UINT* resetToken, IMFDXGIDeviceManager** manager) {
    // The token must reach the caller, because the manager's ResetDevice accepts a device only
    // together with it.
    if (!resetToken || FAILED(clearedOut(manager))) return E_POINTER;
    const auto create = entryPoints().createDeviceManager;  // Windows 8 and later
    return create ? create(resetToken, manager) : E_NOINTERFACE;
}

HRESULT createD3D11Device(D3D_DRIVER_TYPE driverType, UINT flags, ID3D11Device** device,
                          ID3D11DeviceContext** context) {
    if (FAILED(clearedOut(device)) || FAILED(clearedOut(context))) return E_POINTER;
    const auto create = entryPoints().createDevice;
    if (!create) return E_NOINTERFACE;
    // Video decoding and B8G8R8A8 output are there from level 9.1 on; a video device
    // has no use for more.
    static constexpr D3D_FEATURE_LEVEL kLevels[] = {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1,
                                                    D3D_FEATURE_LEVEL_10_0, D3D_FEATURE_LEVEL_9_3,
                                                    D3D_FEATURE_LEVEL_9_2,  D3D_FEATURE_LEVEL_9_1};
    // The null adapter means the default one. The levels are tried in the order listed, so the
    // highest available wins; the null before `context` means the level chosen is not reported.
    return create(nullptr, driverType, nullptr, flags, kLevels, static_cast<UINT>(std::size(kLevels)),
                  D3D11_SDK_VERSION, device, nullptr, context);
}

std::vector<std::wstring> supportedMimeTypes() {
    std::vector<std::wstring> types;
    const auto ask = entryPoints().supportedMimeTypes;
    PROPVARIANT list;
    ::PropVariantInit(&list);
    // `list` was initialised to empty, so returning here after a failed query leaves nothing to
    // free.
    if (!ask || FAILED(ask(&list))) return types;
    // The calpwstr member is valid only for this type tag. Its strings belong to `list`, so they
    // are copied into `types` before PropVariantClear frees them.
    if (list.vt == (VT_VECTOR | VT_LPWSTR)) {
        for (ULONG i = 0; i < list.calpwstr.cElems; ++i) {
            if (list.calpwstr.pElems[i]) types.emplace_back(list.calpwstr.pElems[i]);
        }
    }
    ::PropVariantClear(&list);
    return types;
}

// Reads the machine's handlers, then the user's. A root without the key is skipped, and an
// extension registered under both appears twice in the result.
std::vector<std::wstring> registeredExtensions() {
    std::vector<std::wstring> extensions;
    for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        HKEY handlers = nullptr;
        if (::RegOpenKeyExW(root, L"SOFTWARE\\Microsoft\\Windows Media Foundation\\ByteStreamHandlers", 0, KEY_READ,
                            &handlers) != ERROR_SUCCESS) {
            continue;
        }
        // Registry key names have at most 255 characters, so 256 leaves room for the terminating
        // null.
        wchar_t name[256];
        for (DWORD i = 0;; ++i) {
            // Reset on each turn because RegEnumKeyExW overwrites it: it goes in as the buffer
            // size with the null and comes out as the name's length without it, 4 for ".mkv".
            DWORD length = static_cast<DWORD>(std::size(name));
            if (::RegEnumKeyExW(handlers, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            // Handlers are registered by MIME type under the same key; the leading dot picks out
            // the extensions.
            if (name[0] == L'.') extensions.emplace_back(name, length);
        }
        ::RegCloseKey(handlers);
    }
    return extensions;
}

MediaFoundationUse::MediaFoundationUse() {
    const auto& api = entryPoints();
    // Startup is attempted only when shutdown was found too, so a start that succeeds can be
    // balanced by the destructor.
    started_ = api.startup && api.shutdown && SUCCEEDED(api.startup(MF_VERSION, MFSTARTUP_FULL));
}

MediaFoundationUse::~MediaFoundationUse() {
    // MFStartup is counted per process, so this gives back only this object's own start; other
    // holders keep the platform running.
    if (started_) entryPoints().shutdown();
}
