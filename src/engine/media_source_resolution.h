#pragma once
// Opens a media file's source on a Media Foundation thread and hands the result to a
// window, so that the engine's thread never waits for the disk or the demultiplexer.

#include <windows.h>
#include <mfidl.h>

#include <string>

// The window receives `message` with wParam = `requestId` and lParam = the opened
// IMFMediaSource*, whose reference the receiver takes over (0 when the file cannot be
// opened). When the window is gone by then, the source is discarded here.
HRESULT beginSourceResolution(const std::wstring& path, HWND window, UINT message, UINT_PTR requestId);

// Shuts down and releases a source handed over by such a message; null is ignored.
void discardResolvedSource(IMFMediaSource* source);
