#include "playback/media_player_factory.h"

#include <string>

namespace {

using CreatePlayerFunction = HRESULT(STDAPICALLTYPE*)(LPCWSTR, BOOL, MFP_CREATION_OPTIONS,
                                                      IMFPMediaPlayerCallback*, HWND, IMFPMediaPlayer**);

HMODULE loadFromSystemFolder() {
    HMODULE module = ::LoadLibraryExW(L"mfplay.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module || ::GetLastError() != ERROR_INVALID_PARAMETER) return module;
    // Windows 7 without KB2533623 knows no LOAD_LIBRARY_SEARCH_* flags: name the
    // System32 file in full instead.
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    return ::LoadLibraryW((std::wstring(folder, length) + L"\\mfplay.dll").c_str());
}

CreatePlayerFunction loadCreatePlayer() {
    HMODULE module = loadFromSystemFolder();
    if (!module) return nullptr;
    return reinterpret_cast<CreatePlayerFunction>(
        reinterpret_cast<void*>(::GetProcAddress(module, "MFPCreateMediaPlayer")));
}

}  // namespace

HRESULT createMediaPlayer(IMFPMediaPlayerCallback* callback, HWND videoWindow, IMFPMediaPlayer** player) {
    // Loaded once and never unloaded: Media Foundation's work-queue threads can still
    // run code of the library after the last player has been released.
    static const CreatePlayerFunction create = loadCreatePlayer();
    if (!player) return E_POINTER;
    *player = nullptr;
    if (!create) return E_NOINTERFACE;
    return create(nullptr, FALSE, MFP_OPTION_NONE, callback, videoWindow, player);
}
