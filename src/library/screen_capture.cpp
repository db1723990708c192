#include "library/screen_capture.h"

#include "core/bmp_layout.h"
#include "util/trace.h"
#include "util/unique_handle.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

std::vector<std::uint8_t> captureScreenBitmap(int width, int height) {
    const std::optional<BmpLayout> layout = bmp24Layout(width, height);
    if (!layout) return {};
    const auto headers = bmp24Headers(width, height, *layout);
    // Zero-filled, so that a failed copy still leaves a whole picture, black.
    std::vector<std::uint8_t> file(layout->fileSize, 0);
    std::copy(headers.begin(), headers.end(), file.begin());
    if (width == 0 || height == 0) return file;

    // A bottom-up DIB section has exactly the rows of the file: the screen copied into it
    // upright is stored bottom row first, each row padded to 4 bytes.
    BITMAPINFO info{};
    std::memcpy(&info.bmiHeader, headers.data() + sizeof(BITMAPFILEHEADER), sizeof(BITMAPINFOHEADER));
    WindowDc screen(nullptr);
    UniqueMemoryDc memory(::CreateCompatibleDC(screen.get()));
    void* bits = nullptr;
    UniqueBitmap picture(::CreateDIBSection(memory.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!screen.get() || !memory || !picture || !bits) {
        traceLastError(L"preparing a screen picture of " + std::to_wstring(width) + L" x " + std::to_wstring(height));
        return file;
    }
    {
        SelectedObject selected(memory.get(), picture.get());
        // SRCCOPY without CAPTUREBLT: the mouse pointer is never part of the copy.
        if (!::BitBlt(memory.get(), 0, 0, width, height, screen.get(), 0, 0, SRCCOPY)) {
            traceLastError(L"copying the screen");
        }
        ::GdiFlush();
    }
    std::memcpy(file.data() + kBmpHeadersSize, bits, layout->imageSize);
    return file;
}
