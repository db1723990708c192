#pragma once
// A child window that shows a picture over its whole client area, framed by a thin
// border, and holds controls of its own. The controls' notifications (commands,
// WM_NOTIFY, scroll messages) go on to the panel's parent, so the parent handles them
// as if the controls were its own; their background is the panel's picture.

#include "ui/window.h"
#include "util/unique_handle.h"

class ImagePanel : public Window {
public:
    static constexpr wchar_t kClassName[] = L"ZephyrDeskImagePanel";

    ImagePanel();

    // Creates the panel hidden inside `parent`; geometry in pixels at 96 DPI.
    bool create(HWND parent, int id, int left, int top, int width, int height);

    // The picture, already at the panel's client size (or none: the border's colour).
    void setPicture(UniqueBitmap picture);

private:
    void paint();
    HBRUSH controlBackground(HDC dc, HWND control);

    UniqueBitmap picture_;
    UniqueBrush pictureBrush_;
};
