/*
 * Paints push buttons and trackbars with GDI, in answer to the parent's WM_DRAWITEM and
 * NM_CUSTOMDRAW. trackHover hooks a button's messages, and the hook keeps the hover state as a
 * property on the window. drawButton reads that property on the repaint the hook asks for, so the
 * two meet only through the window. drawSlider is called several times per repaint, first for the
 * background and then for the single parts, and its return value steers what the trackbar does
 * next.
 */
#include "ui/dark_skin.h"

#include "ui/dpi.h"
#include "util/unique_handle.h"

#include <algorithm>

namespace dark_skin {

namespace {

constexpr wchar_t kHotProperty[] = L"ZephyrDesk.Hot";
constexpr UINT_PTR kHoverSubclassId = 1;

constexpr COLORREF kFace = RGB(44, 62, 96);
constexpr COLORREF kFaceHot = RGB(60, 84, 128);
constexpr COLORREF kFacePressed = RGB(26, 38, 62);
constexpr COLORREF kFaceDisabled = RGB(36, 44, 60);
constexpr COLORREF kTextDisabled = RGB(120, 130, 150);
constexpr COLORREF kChannel = RGB(12, 16, 26);
constexpr COLORREF kThumb = RGB(236, 242, 252);

// Sees the button's messages before the button does and passes every one of them on, so clicks,
// keys and focus keep working. The property it sets is both the hover state and the sign that
// leave tracking is already requested.
LRESULT CALLBACK hoverProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (message) {
        case WM_MOUSEMOVE:
            // WM_MOUSEMOVE arrives over and over; only the first one after entering requests
            // tracking and a repaint.
            if (!::GetPropW(button, kHotProperty)) {
                ::SetPropW(button, kHotProperty, reinterpret_cast<HANDLE>(1));
                // A TME_LEAVE request ends once WM_MOUSELEAVE has been sent. Removing the property
                // there lets the next move request it again.
                TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, button, 0};
                ::TrackMouseEvent(&track);
                ::InvalidateRect(button, nullptr, FALSE);
            }
            break;
        case WM_MOUSELEAVE:
            ::RemovePropW(button, kHotProperty);
            ::InvalidateRect(button, nullptr, FALSE);
            break;
        // The window's last message: properties and subclass have to be gone before the handle
        // dies.
        case WM_NCDESTROY:
            ::RemovePropW(button, kHotProperty);
            ::RemoveWindowSubclass(button, hoverProc, kHoverSubclassId);
            break;
    }
    return ::DefSubclassProc(button, message, wParam, lParam);
}

// RoundRect takes the width and height of the corner ellipse, so a `radius` of 8 curves the corner
// over 4 pixels. Passing a bar's full thickness gives it half-round ends.
void fillRounded(HDC dc, const RECT& r, int radius, COLORREF fill, COLORREF outline) {
    UniqueBrush brush(::CreateSolidBrush(fill));
    UniqueGdiObject pen(::CreatePen(PS_SOLID, 1, outline));
    // Declared after the brush and pen, so the selections end first: GDI cannot delete an object
    // while a DC still has it selected.
    SelectedObject selectedBrush(dc, brush.get());
    SelectedObject selectedPen(dc, pen.get());
    ::RoundRect(dc, r.left, r.top, r.right, r.bottom, radius, radius);
}

}  // namespace

// A second call with the same procedure and id only updates the existing subclass, so hoverProc
// does not run twice per message.
void trackHover(HWND button) { ::SetWindowSubclass(button, hoverProc, kHoverSubclassId, 0); }

void fillGradient(HDC dc, const RECT& area, COLORREF top, COLORREF bottom) {
    // TRIVERTEX channels are 16 bits wide, so each 8-bit value moves to the high byte: 34 becomes
    // 8704.
    TRIVERTEX vertices[2] = {
        {area.left, area.top, static_cast<COLOR16>(GetRValue(top) << 8), static_cast<COLOR16>(GetGValue(top) << 8),
         static_cast<COLOR16>(GetBValue(top) << 8), 0},
        {area.right, area.bottom, static_cast<COLOR16>(GetRValue(bottom) << 8),
         static_cast<COLOR16>(GetGValue(bottom) << 8), static_cast<COLOR16>(GetBValue(bottom) << 8), 0},
    };
    GRADIENT_RECT gradient{0, 1};
    ::GdiGradientFill(dc, vertices, 2, &gradient, 1, GRADIENT_FILL_RECT_V);
}

void drawBitmap(HDC dc, HBITMAP bitmap, int x, int y) {
    BITMAP info{};
    // No bitmap, or a handle that is not one, draws nothing.
    if (!bitmap || !::GetObjectW(bitmap, sizeof(info), &info)) return;
    UniqueMemoryDc source(::CreateCompatibleDC(dc));
    SelectedObject selected(source.get(), bitmap);
    // A constant alpha of 255 leaves the transparency to the bitmap's own alpha channel.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::GdiAlphaBlend(dc, x, y, info.bmWidth, info.bmHeight, source.get(), 0, 0, info.bmWidth, info.bmHeight, blend);
}

void drawButton(const DRAWITEMSTRUCT& item, HBITMAP icon, int iconSize) {
    const HDC dc = item.hDC;
    const RECT r = item.rcItem;
    const int dpi = windowDpi(item.hwndItem);
    const bool disabled = item.itemState & ODS_DISABLED;
    const bool pressed = item.itemState & ODS_SELECTED;
    const bool hot = ::GetPropW(item.hwndItem, kHotProperty) != nullptr;
    const bool focused = item.itemState & ODS_FOCUS;

    // The parent's gradient shows at the rounded corners.
    fillGradient(dc, r, kPanelBottom, kPanelBottom);
    // The order decides when states overlap: disabled beats pressed, and pressed beats hot, so a
    // disabled button under the pointer stays dim.
    const COLORREF face = disabled ? kFaceDisabled : pressed ? kFacePressed : hot ? kFaceHot : kFace;
    fillRounded(dc, r, scaleToDpi(8, dpi), face, focused ? kAccent : kBorder);

    // A pressed button's content moves right and down: 1 pixel at 96 and 144 DPI, 2 at 192, and
    // never less than 1.
    const int shift = pressed ? std::max(1, dpi / kDesignDpi) : 0;
    // drawBitmap uses the bitmap's real size, so iconSize must match it or the icon sits off
    // centre. A 24-pixel icon in a button from 0 to 40 starts at 8.
    if (icon) {
        drawBitmap(dc, icon, (r.left + r.right - iconSize) / 2 + shift, (r.top + r.bottom - iconSize) / 2 + shift);
        return;
    }
    // Captions are cut after 63 characters.
    wchar_t text[64]{};
    ::GetWindowTextW(item.hwndItem, text, static_cast<int>(std::size(text)));
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
    SelectedObject selectedFont(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, disabled ? kTextDisabled : kText);
    RECT textArea = r;
    ::OffsetRect(&textArea, shift, shift);
    ::DrawTextW(dc, text, -1, &textArea, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT drawSlider(const NMCUSTOMDRAW& draw) {
    const HWND slider = draw.hdr.hwndFrom;
    if (draw.dwDrawStage == CDDS_PREPAINT) {
        // The whole background first, in the parent's colours: the channel and thumb
        // below cover only their own parts, and a moved thumb must leave no trace.
        RECT client{};
        ::GetClientRect(slider, &client);
        // Asks the parent for its background as a static control would. The parent may also shift
        // the brush origin on this DC, as ImagePanel does, so the fill must use the same DC. The
        // brush stays the parent's and is not deleted here.
        const auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(
            ::GetParent(slider), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(draw.hdc), reinterpret_cast<LPARAM>(slider)));
        ::FillRect(draw.hdc, &client, brush ? brush : static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        // Without this answer the trackbar would not ask about the channel, thumb and ticks.
        return CDRF_NOTIFYITEMDRAW;
    }
    if (draw.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    const int dpi = windowDpi(slider);
    const bool vertical = ::GetWindowLongPtrW(slider, GWL_STYLE) & TBS_VERT;

    switch (draw.dwItemSpec) {
        case TBCD_CHANNEL: {
            // A thin groove along the middle of the control's channel rectangle.
            RECT client{};
            ::GetClientRect(slider, &client);
            const int thickness = scaleToDpi(4, dpi);
            RECT groove = draw.rc;
            RECT thumb{};
            ::SendMessageW(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
            RECT filled{};
            if (vertical) {
                const int middle = (client.left + client.right) / 2;
                // Deriving the far side from the near one keeps the exact thickness when it is
                // odd: middle 15 and thickness 5 give 13 to 18.
                groove.left = middle - thickness / 2;
                groove.right = groove.left + thickness;
                filled = groove;
                filled.top = (thumb.top + thumb.bottom) / 2;
            } else {
                const int middle = (client.top + client.bottom) / 2;
                groove.top = middle - thickness / 2;
                groove.bottom = groove.top + thickness;
                filled = groove;
                filled.right = (thumb.left + thumb.right) / 2;
            }
            fillRounded(draw.hdc, groove, thickness, kChannel, kChannel);
            // The filled part is empty when the thumb's centre lies at the groove's end.
            if (!::IsRectEmpty(&filled)) fillRounded(draw.hdc, filled, thickness, kAccent, kAccent);
            return CDRF_SKIPDEFAULT;
        }
        case TBCD_THUMB: {
            // A round knob on the groove, as wide as the control allows.
            const RECT& t = draw.rc;
            RECT client{};
            ::GetClientRect(slider, &client);
            const int room = vertical ? client.right - client.left : client.bottom - client.top;
            // The knob is 12 pixels at 96 DPI and 18 at 144, but never wider than the control,
            // which would clip it.
            const int size = std::min(scaleToDpi(12, dpi), room);
            const int cx = vertical ? (client.left + client.right) / 2 : (t.left + t.right) / 2;
            const int cy = vertical ? (t.top + t.bottom) / 2 : (client.top + client.bottom) / 2;
            const RECT knob{cx - size / 2, cy - size / 2, cx - size / 2 + size, cy - size / 2 + size};
            const bool pressed = draw.uItemState & CDIS_SELECTED;
            UniqueBrush brush(::CreateSolidBrush(pressed ? kAccent : kThumb));
            UniqueGdiObject pen(::CreatePen(PS_SOLID, 1, kAccent));
            SelectedObject selectedBrush(draw.hdc, brush.get());
            SelectedObject selectedPen(draw.hdc, pen.get());
            ::Ellipse(draw.hdc, knob.left, knob.top, knob.right, knob.bottom);
            return CDRF_SKIPDEFAULT;
        }
        // Claiming the ticks without drawing them keeps them hidden.
        case TBCD_TICS:
            return CDRF_SKIPDEFAULT;
    }
    return CDRF_DODEFAULT;
}

}  // namespace dark_skin
