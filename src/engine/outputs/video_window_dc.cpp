#include "engine/outputs/video_window_dc.h"

#include "util/unique_handle.h"

namespace {

// Where `window` shows in the screen: its rectangle within its parents', less the
// siblings above it (with their window regions), in screen coordinates.
UniqueRegion visibleRegion(HWND window) {
    RECT shown{};
    ::GetWindowRect(window, &shown);
    for (HWND child = window; ::GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD;) {
        const HWND parent = ::GetParent(child);
        if (!parent) break;
        RECT client{};
        ::GetClientRect(parent, &client);
        ::MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&client), 2);
        ::IntersectRect(&shown, &shown, &client);
        child = parent;
    }
    return UniqueRegion(::CreateRectRgnIndirect(&shown));
}

void removeSiblingsAbove(HWND window, HRGN region) {
    for (HWND above = ::GetWindow(window, GW_HWNDPREV); above; above = ::GetWindow(above, GW_HWNDPREV)) {
        if (!::IsWindowVisible(above)) continue;
        RECT bounds{};
        ::GetWindowRect(above, &bounds);
        UniqueRegion covered(::CreateRectRgn(0, 0, 0, 0));
        if (::GetWindowRgn(above, covered.get()) != ERROR) {
            ::OffsetRgn(covered.get(), bounds.left, bounds.top);
        } else {
            ::SetRectRgn(covered.get(), bounds.left, bounds.top, bounds.right, bounds.bottom);
        }
        ::CombineRgn(region, region, covered.get(), RGN_DIFF);
    }
}

}  // namespace

HWND topLevelToDrawThrough(HWND window) {
    if (!(::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) return nullptr;
    const HWND top = ::GetAncestor(window, GA_ROOT);
    return top != window ? top : nullptr;
}

VideoWindowDc::VideoWindowDc(HWND window, bool throughTopLevel)
    : drawnThrough_(throughTopLevel ? topLevelToDrawThrough(window) : nullptr) {
    if (!drawnThrough_) {
        drawnThrough_ = window;
        dc_ = ::GetDC(window);
        return;
    }
    UniqueRegion region = visibleRegion(window);
    if (!region) return;
    removeSiblingsAbove(window, region.get());
    POINT topOrigin{0, 0};
    ::ClientToScreen(drawnThrough_, &topOrigin);
    ::OffsetRgn(region.get(), -topOrigin.x, -topOrigin.y);
    // Without DCX_CLIPCHILDREN: the video window is one of the children.
    dc_ = ::GetDCEx(drawnThrough_, nullptr, DCX_CACHE);
    if (!dc_) return;
    ::SelectClipRgn(dc_, region.get());
    POINT origin{0, 0};
    ::MapWindowPoints(window, drawnThrough_, &origin, 1);
    ::SetViewportOrgEx(dc_, origin.x, origin.y, nullptr);
}

VideoWindowDc::~VideoWindowDc() {
    if (dc_) ::ReleaseDC(drawnThrough_, dc_);
}
