#include "engine/outputs/video_window_requests.h"

#include "util/trace.h"

void requestOtherLayering(HWND window) {
    if (!::PostMessageW(window, kOtherLayeringMessage, 0, 0)) traceLastError(L"asking for the video window's re-parenting");
}

void requestFreshWindow(HWND window) {
    if (!::PostMessageW(window, kFreshWindowMessage, 0, 0)) traceLastError(L"asking for a fresh video window");
}
