/*
 * Shows a picture through a pattern brush that serves both the panel's own painting and the
 * background of its child controls. The constructor registers the message handlers; setPicture
 * swaps the brush and asks for a repaint.
 */
#include "ui/image_panel.h"

#include "ui/dark_skin.h"

ImagePanel::ImagePanel() {
    on(WM_PAINT, [this](WPARAM, LPARAM) {
        paint();
        return 0;
    });
    on(WM_ERASEBKGND, [](WPARAM, LPARAM) { return 1; });  // WM_PAINT covers everything
    // The result goes back to the control unchanged, because custom draw depends on the parent's
    // answer. wParam and lParam still name the original control.
    for (const UINT forwarded : {WM_COMMAND, WM_NOTIFY, WM_VSCROLL, WM_HSCROLL, WM_DRAWITEM}) {
        on(forwarded, [this, forwarded](WPARAM wParam, LPARAM lParam) {
            return ::SendMessageW(::GetParent(handle()), forwarded, wParam, lParam);
        });
    }
    on(WM_CTLCOLORSTATIC, [this](WPARAM wParam, LPARAM lParam) {
        return reinterpret_cast<LRESULT>(controlBackground(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
    });
}

bool ImagePanel::create(HWND parent, int id, int left, int top, int width, int height) {
    WindowDescription description;
    description.className = kClassName;
    description.left = left;
    description.top = top;
    description.width = width;
    description.height = height;
    description.style = WS_CHILD | WS_CLIPCHILDREN;
    description.owner = parent;
    description.background = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    if (!Window::create(description)) return false;
    ::SetWindowLongPtrW(handle(), GWLP_ID, id);
    return true;
}

void ImagePanel::setPicture(UniqueBitmap picture) {
    picture_ = std::move(picture);
    // A pattern brush repeats its bitmap, so a picture smaller than the panel would appear as
    // tiles.
    pictureBrush_.reset(picture_ ? ::CreatePatternBrush(picture_.get()) : nullptr);
    ::InvalidateRect(handle(), nullptr, TRUE);
}

// For a control at (40, 20) the origin becomes (-40, -20), so its top-left pixel shows the
// picture's pixel (40, 20). The panel keeps ownership of the brush.
HBRUSH ImagePanel::controlBackground(HDC dc, HWND control) {
    if (!pictureBrush_) return static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    // The control fills its background with this brush in its own coordinates: shift the
    // pattern so that the picture lines up with the panel's.
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&r), 2);
    ::SetBrushOrgEx(dc, -r.left, -r.top, nullptr);
    return pictureBrush_.get();
}

void ImagePanel::paint() {
    PAINTSTRUCT ps{};
    const HDC dc = ::BeginPaint(handle(), &ps);
    RECT client{};
    ::GetClientRect(handle(), &client);
    if (pictureBrush_) {
        ::SetBrushOrgEx(dc, 0, 0, nullptr);
        ::FillRect(dc, &client, pictureBrush_.get());
    } else {
        // Without a picture the panel shows the gradient.
        dark_skin::fillGradient(dc, client, dark_skin::kPanelTop, dark_skin::kPanelBottom);
    }
    UniqueBrush border(::CreateSolidBrush(dark_skin::kBorder));
    ::FrameRect(dc, &client, border.get());
    ::EndPaint(handle(), &ps);
}
