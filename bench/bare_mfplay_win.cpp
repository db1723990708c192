// The floor for the engine's CPU and memory figures: the simplest MFPlay player, a
// top-level window and MFPCreateMediaPlayer with the file, playing for a given time.
// Usage: bare_mfplay_win <video file> <seconds> [width height]

#include "process_figures_win.h"

#include <windows.h>
#include <mfplay.h>
#include <objbase.h>

#include <cstdio>
#include <cwchar>

namespace {

using CreatePlayerFunction = HRESULT(STDAPICALLTYPE*)(LPCWSTR, BOOL, MFP_CREATION_OPTIONS,
                                                      IMFPMediaPlayerCallback*, HWND, IMFPMediaPlayer**);

// Default handling is enough, since the player is given the window and draws the video into it.
LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int main() {
    const auto words = commandLineWords();
    if (words.size() < 3) {
        std::fprintf(stderr, "usage: bare_mfplay_win <video file> <seconds> [width height]\n");
        return 2;
    }
    const DWORD playMs = static_cast<DWORD>(std::wcstoul(words[2].c_str(), nullptr, 10) * 1000);
    const int width = words.size() > 4 ? std::wcstol(words[3].c_str(), nullptr, 10) : 1280;
    const int height = words.size() > 4 ? std::wcstol(words[4].c_str(), nullptr, 10) : 720;

    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HMODULE mfplay = ::LoadLibraryExW(L"mfplay.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    const auto create = mfplay ? reinterpret_cast<CreatePlayerFunction>(
                                     reinterpret_cast<void*>(::GetProcAddress(mfplay, "MFPCreateMediaPlayer")))
                               : nullptr;
    if (!create) {
        std::fprintf(stderr, "MFPlay is not available\n");
        return 1;
    }

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"BareMfplayWindow";
    windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    ::RegisterClassW(&windowClass);
    HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"bare MFPlay", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                    height, nullptr, nullptr, windowClass.hInstance, nullptr);

    const double cpuAtStartMs = processCpuMs();
    IMFPMediaPlayer* player = nullptr;
    const HRESULT result = create(words[1].c_str(), TRUE, MFP_OPTION_NONE, nullptr, window, &player);
    if (FAILED(result) || !player) {
        std::fprintf(stderr, "MFPCreateMediaPlayer failed: 0x%08lx\n", static_cast<unsigned long>(result));
        return 1;
    }
    runMessageLoopFor(playMs);
    printProcessFigures("bare_mfplay", cpuAtStartMs, playMs);
    printFramesDrawn("bare_mfplay", std::nullopt);  // MFPlay's renderer keeps its count to itself

    // Paused before it goes: Wine's Media Foundation does not survive a playing player
    // being torn down.
    player->Pause();
    ::Sleep(150);
    player->Release();
    ::DestroyWindow(window);
    return 0;
}
