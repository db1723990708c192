#include "ui/popup_menu.h"

void PopupMenu::showAtCursor(HWND owner) const {
    POINT at{};
    ::GetCursorPos(&at);
    // Without the owner in the foreground the menu would not close when the user
    // clicks elsewhere; the WM_NULL afterwards lets the owner's queue settle.
    ::SetForegroundWindow(owner);
    ::TrackPopupMenu(menu_.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr);
    ::PostMessageW(owner, WM_NULL, 0, 0);
}
