#pragma once
// The library's tile list: a ListView in icon mode whose pictures come from an
// ImageList. Positions count from 1, like the program's arrays.

#include <windows.h>
#include <commctrl.h>

#include <string>

class IconListView {
public:
    // Window class and styles for creating the control from a description.
    static const wchar_t* className() { return WC_LISTVIEWW; }
    static constexpr DWORD kStyle = WS_VISIBLE | WS_TABSTOP | LVS_ICON | LVS_SINGLESEL | LVS_SHAREIMAGELISTS |
                                    LVS_AUTOARRANGE;

    void attach(HWND listView);
    HWND handle() const { return list_; }

    // The list does not own the image list (it is shared with the program's state).
    void setImageList(HIMAGELIST images);
    void setTileSpacing(int width, int height);
    void clear();
    // Appends a tile and returns its 1-based position.
    int addItem(const std::wstring& caption, int imageIndex);
    // Shows image `imageIndex` of the image list (or none: I_IMAGENONE) on a tile.
    void setItemImage(int position, int imageIndex);
    int itemImage(int position) const;
    int itemCount() const;
    std::wstring itemCaption(int position) const;

    // Reads a notification of the list: the 1-based position of a tile the user chose
    // (double click or Enter), or 0.
    static int chosenItem(const NMHDR& notification);
    // Whether the notification is a right click on the list (a menu request).
    static bool isMenuRequest(const NMHDR& notification);

private:
    HWND list_ = nullptr;
};
