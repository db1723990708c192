/*
 * Paints the fake desktop: a vertical gradient as the wallpaper and a column of icons, each a
 * framed square with a caption below it. The position of every square and caption comes from two
 * functions that take the icon's index. Painting and the region for clipping both use them, so the
 * clipped shape and the drawn pixels agree; a change to the layout belongs in those functions or
 * their constants.
 */
#include "desktop_paint.h"

#include <array>

namespace {

struct FakeIcon {
    const wchar_t* caption;
    COLORREF colour;
};

constexpr std::array kIcons{
    FakeIcon{L"Recycle Bin", RGB(90, 160, 220)},
    FakeIcon{L"Documents", RGB(240, 200, 80)},
    FakeIcon{L"ZephyrDesk", RGB(120, 200, 120)},
};

// A column at the left edge, like the shell's default arrangement.
constexpr int kCellLeft = 12, kCellTop = 12, kCellWidth = 84, kCellPitch = 86;
constexpr int kSquareSize = 40, kCaptionTop = 46, kCaptionHeight = 20;

// The square is centred across its cell. Index 1 gives left 12 + (84 - 40) / 2 = 34 and top 12 +
// 86 = 98, so it reaches to 74 and 138.
RECT squareOf(size_t index) {
    const int left = kCellLeft + (kCellWidth - kSquareSize) / 2;
    const int top = kCellTop + static_cast<int>(index) * kCellPitch;
    return {left, top, left + kSquareSize, top + kSquareSize};
}

// The caption takes the full cell width. For index 1 it runs from 12 + 86 + 46 = 144 to 164, which
// leaves 20 pixels before the next cell at 184.
RECT captionOf(size_t index) {
    const int top = kCellTop + static_cast<int>(index) * kCellPitch + kCaptionTop;
    return {kCellLeft, top, kCellLeft + kCellWidth, top + kCaptionHeight};
}

void fill(HDC dc, const RECT& rect, COLORREF colour) {
    UniqueBrush brush(::CreateSolidBrush(colour));
    if (brush) ::FillRect(dc, &rect, brush.get());
}

}  // namespace

void paintWallpaper(HWND window, HDC dc, COLORREF top, COLORREF bottom) {
    RECT client{};
    ::GetClientRect(window, &client);
    // Gradient colours have 16 bits per channel, so each 8-bit value moves to the high byte: 240
    // becomes 61440.
    auto vertex = [](LONG x, LONG y, COLORREF c) {
        return TRIVERTEX{x, y, static_cast<COLOR16>(GetRValue(c) << 8), static_cast<COLOR16>(GetGValue(c) << 8),
                         static_cast<COLOR16>(GetBValue(c) << 8), 0};
    };
    TRIVERTEX corners[2] = {vertex(client.left, client.top, top), vertex(client.right, client.bottom, bottom)};
    GRADIENT_RECT rect{0, 1};
    // If the gradient cannot be drawn, the plain top colour still covers the whole window.
    if (!::GradientFill(dc, corners, 2, &rect, 1, GRADIENT_FILL_RECT_V)) fill(dc, client, top);
}

void paintFakeIcons(HDC dc) {
    SelectedObject font(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(255, 255, 255));
    for (size_t i = 0; i < kIcons.size(); ++i) {
        const RECT square = squareOf(i);
        fill(dc, square, RGB(240, 240, 240));
        // Leaves a light frame 2 pixels wide around a 36 by 36 field of the icon's colour.
        const RECT inner{square.left + 2, square.top + 2, square.right - 2, square.bottom - 2};
        fill(dc, inner, kIcons[i].colour);
        RECT caption = captionOf(i);
        fill(dc, caption, RGB(30, 34, 48));
        ::DrawTextW(dc, kIcons[i].caption, -1, &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
}

UniqueRegion fakeIconsRegion() {
    // Starts as an empty region, to which each piece is added; CombineRgn needs an existing region
    // as its destination.
    UniqueRegion region(::CreateRectRgn(0, 0, 0, 0));
    if (!region) return region;
    for (size_t i = 0; i < kIcons.size(); ++i) {
        for (const RECT& part : {squareOf(i), captionOf(i)}) {
            UniqueRegion piece(::CreateRectRgnIndirect(&part));
            if (piece) ::CombineRgn(region.get(), region.get(), piece.get(), RGN_OR);
        }
    }
    return region;
}
