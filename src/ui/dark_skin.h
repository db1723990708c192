#pragma once
// The program's dark look for standard controls: owner-drawn push buttons with a hover
// state, and a custom-drawn trackbar. The controls stay native (keyboard, focus,
// accessibility); only their painting is ours. Sizes scale with the window's DPI.

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace dark_skin {

inline constexpr COLORREF kPanelTop = RGB(34, 52, 84);
inline constexpr COLORREF kPanelBottom = RGB(18, 24, 38);
inline constexpr COLORREF kBorder = RGB(62, 84, 122);
inline constexpr COLORREF kText = RGB(232, 238, 248);
inline constexpr COLORREF kAccent = RGB(86, 156, 255);

// Gives an owner-drawn button (BS_OWNERDRAW) its hover state: the button is redrawn
// when the pointer enters or leaves it. Call once per button.
void trackHover(HWND button);

// Paints a button from its WM_DRAWITEM: a rounded face (lighter while the pointer is
// over it, darker while pressed, outlined in the accent colour with the focus), then
// `icon` centred (a premultiplied 32-bit bitmap of iconSize pixels) or else its text.
void drawButton(const DRAWITEMSTRUCT& item, HBITMAP icon = nullptr, int iconSize = 0);

// Answers a trackbar's NM_CUSTOMDRAW: a thin rounded channel, the part below the thumb
// filled with the accent colour for a vertical bar, and a round thumb.
LRESULT drawSlider(const NMCUSTOMDRAW& draw);

// Fills `area` with the vertical panel gradient.
void fillGradient(HDC dc, const RECT& area, COLORREF top, COLORREF bottom);

// Draws a premultiplied 32-bit bitmap at its own size with its top-left corner at (x, y).
void drawBitmap(HDC dc, HBITMAP bitmap, int x, int y);

}  // namespace dark_skin
