/*
 * Paints the idle picture with GDI, either straight into a DC or into a temporary bitmap whose
 * pixels are returned. Both ways share paintIdlePicture, so they look the same.
 */
#include "engine/outputs/idle_picture.h"

#include "engine/outputs/bgrx_bitmap.h"
#include "engine/outputs/media_crop.h"
#include "util/unique_handle.h"

#include <cmath>
#include <cstring>

// The black fill comes first, so a missing or unreadable logo still leaves a finished picture.
void paintIdlePicture(HDC dc, const RECT& area, HBITMAP logo) {
    ::FillRect(dc, &area, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    BITMAP picture{};
    if (!logo || ::GetObjectW(logo, sizeof(picture), &picture) == 0) return;
    const int height = std::abs(picture.bmHeight);
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
    // A 400 x 400 logo in an 800 x 600 area keeps its full width and the rows from 50 to 350.
    const NormalizedRect crop = centerCropSource(picture.bmWidth, height, areaWidth, areaHeight);

    UniqueMemoryDc source(::CreateCompatibleDC(dc));
    if (!source) return;
    SelectedObject selected(source.get(), logo);
    const int left = static_cast<int>(std::lround(crop.left * picture.bmWidth));
    const int top = static_cast<int>(std::lround(crop.top * height));
    const int width = static_cast<int>(std::lround((crop.right - crop.left) * picture.bmWidth));
    const int cropHeight = static_cast<int>(std::lround((crop.bottom - crop.top) * height));
    ::SetStretchBltMode(dc, HALFTONE);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    ::StretchBlt(dc, area.left, area.top, areaWidth, areaHeight, source.get(), left, top,
                 width > 0 ? width : 1, cropHeight > 0 ? cropHeight : 1, SRCCOPY);
}

// A null logo is no failure here: it gives black pixels.
std::vector<std::uint8_t> idlePicturePixels(HBITMAP logo, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const BITMAPINFO info = bgrxBitmapInfo(width, height);
    void* bits = nullptr;
    UniqueBitmap canvas(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
    if (!canvas || !bits || !dc) return {};
    {
        SelectedObject selected(dc.get(), canvas.get());
        paintIdlePicture(dc.get(), RECT{0, 0, width, height}, logo);
        ::GdiFlush();
    }
    // At four bytes a pixel the bitmap's rows have no padding, so one copy takes them all.
    // GdiFlush above has finished GDI's batched drawing before the bits are read.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::memcpy(pixels.data(), bits, pixels.size());
    return pixels;
}
