#pragma once
// A popup menu whose items post WM_COMMAND with their id to the owner window; an item can
// show a check mark.

#include "util/unique_handle.h"

#include <string>

class PopupMenu {
public:
    PopupMenu() : menu_(::CreatePopupMenu()) {}

    void addItem(UINT id, const std::wstring& caption) {
        ::AppendMenuW(menu_.get(), MF_STRING, id, caption.c_str());
    }
    void addSeparator() { ::AppendMenuW(menu_.get(), MF_SEPARATOR, 0, nullptr); }
    void setEnabled(UINT id, bool enabled) {
        ::EnableMenuItem(menu_.get(), id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    }
    void setChecked(UINT id, bool checked) {
        ::CheckMenuItem(menu_.get(), id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    }
    HMENU handle() const { return menu_.get(); }

    // Shows the menu at the mouse position; a chosen item reaches the owner as WM_COMMAND.
    void showAtCursor(HWND owner) const;

private:
    UniqueMenu menu_;
};
