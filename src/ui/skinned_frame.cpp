/*
 * Supplies the geometry, hit testing and painting of a title bar that lies inside the client area.
 * titleBar and closeBox work out their rectangles afresh from the window's current size and DPI,
 * and both hitTest and paintTitleBar use them, so what is drawn and what reacts to the mouse stay
 * in step. Nothing is stored between calls.
 */
#include "ui/skinned_frame.h"

#include "ui/dpi.h"
#include "util/unique_handle.h"

#include <algorithm>

namespace {

constexpr int kCloseBoxWidth = 46;
constexpr int kResizeEdge = 6;
constexpr COLORREF kTitleTop = RGB(34, 52, 84);
constexpr COLORREF kTitleBottom = RGB(24, 36, 60);
constexpr COLORREF kTitleText = RGB(236, 240, 248);

// The right end of the title bar at its full height: in a bar 800 pixels wide at 96 DPI it runs
// from 754 to 800.
RECT closeBox(HWND window) {
    const RECT bar = SkinnedFrame::titleBar(window);
    RECT box = bar;
    box.left = bar.right - scaleToDpi(kCloseBoxWidth, windowDpi(window));
    return box;
}

}  // namespace

RECT SkinnedFrame::titleBar(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    client.bottom = client.top + scaleToDpi(kTitleBarHeight, windowDpi(window));
    return client;
}

bool SkinnedFrame::isOnCloseBox(HWND window, POINT client) {
    const RECT box = closeBox(window);
    return ::PtInRect(&box, client) != FALSE;
}

// Edges are tested before the title bar, so in a resizable window the outermost pixels of the bar
// and the close box resize instead of moving or closing.
LRESULT SkinnedFrame::hitTest(HWND window, POINT client, bool resizable) {
    RECT r{};
    ::GetClientRect(window, &r);
    if (resizable) {
        const int edge = scaleToDpi(kResizeEdge, windowDpi(window));
        // At 96 DPI and a width of 800, x from 0 to 5 is the left edge and x from 794 the right
        // one.
        const bool left = client.x < edge, right = client.x >= r.right - edge;
        const bool top = client.y < edge, bottom = client.y >= r.bottom - edge;
        // Corners come before the sides, since a corner point satisfies two side tests as well.
        if (top && left) return HTTOPLEFT;
        if (top && right) return HTTOPRIGHT;
        if (bottom && left) return HTBOTTOMLEFT;
        if (bottom && right) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
    }
    const RECT bar = titleBar(window);
    // HTCAPTION makes Windows move the window on a drag. The close box is left out so that its
    // clicks arrive as ordinary client mouse messages.
    if (::PtInRect(&bar, client) && !isOnCloseBox(window, client)) return HTCAPTION;
    return HTCLIENT;
}

void SkinnedFrame::paintTitleBar(HWND window, HDC dc, const std::wstring& title) {
    const RECT bar = titleBar(window);
    const int dpi = windowDpi(window);

    // Two opposite corners define the gradient; colours move to the high byte of the 16-bit
    // channels.
    TRIVERTEX vertices[2] = {
        {bar.left, bar.top, static_cast<COLOR16>(GetRValue(kTitleTop) << 8),
         static_cast<COLOR16>(GetGValue(kTitleTop) << 8), static_cast<COLOR16>(GetBValue(kTitleTop) << 8), 0},
        {bar.right, bar.bottom, static_cast<COLOR16>(GetRValue(kTitleBottom) << 8),
         static_cast<COLOR16>(GetGValue(kTitleBottom) << 8), static_cast<COLOR16>(GetBValue(kTitleBottom) << 8), 0},
    };
    GRADIENT_RECT gradient{0, 1};
    ::GdiGradientFill(dc, vertices, 2, &gradient, 1, GRADIENT_FILL_RECT_V);

    const int iconSize = scaleToDpi(16, dpi);
    const int margin = scaleToDpi(8, dpi);
    // The icon belongs to the window class, so it is not destroyed here.
    auto icon = reinterpret_cast<HICON>(::GetClassLongPtrW(window, GCLP_HICONSM));
    if (icon) {
        ::DrawIconEx(dc, bar.left + margin, bar.top + (bar.bottom - bar.top - iconSize) / 2, icon, iconSize, iconSize,
                     0, nullptr, DI_NORMAL);
    }

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    // Only the caption font's face and style are the user's; the size is fixed so the text fits
    // the bar.
    metrics.lfCaptionFont.lfHeight = -scaleToDpi(13, dpi);
    UniqueFont font(::CreateFontIndirectW(&metrics.lfCaptionFont));
    SelectedObject selected(dc, font.get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, kTitleText);
    const RECT box = closeBox(window);
    RECT text = bar;
    // The text starts at the same place with or without an icon: 8 + 16 + 8 = 32 pixels at 96 DPI.
    text.left += margin * 2 + iconSize;
    text.right = box.left;
    ::DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &text,
                DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);

    // The close box: a thin cross centred in its cell.
    const int half = scaleToDpi(5, dpi);
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    // The line is 1 pixel wide at 96 DPI and 2 at 192. LineTo leaves out its end point, so both
    // strokes aim one pixel further to make the arms equally long.
    UniqueGdiObject pen(::CreatePen(PS_SOLID, std::max(1, dpi / kDesignDpi), kTitleText));
    SelectedObject selectedPen(dc, pen.get());
    ::MoveToEx(dc, cx - half, cy - half, nullptr);
    ::LineTo(dc, cx + half + 1, cy + half + 1);
    ::MoveToEx(dc, cx + half, cy - half, nullptr);
    ::LineTo(dc, cx - half - 1, cy + half + 1);
}
