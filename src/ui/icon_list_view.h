#pragma once
// The library's tile list: a ListView in icon mode whose pictures come from an
// ImageList. Positions count from 1, like the program's arrays. The list holds no item
// of its own (a virtual list): it asks for each caption and picture as it draws that
// tile, so a library of any size is shown at once, whatever its number of tiles.

#include <windows.h>
#include <commctrl.h>

#include "core/tile_drop.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class IconListView {
public:
    // Window class and styles for creating the control from a description.
    static const wchar_t* className() { return WC_LISTVIEWW; }
    // A virtual list in icon mode lays its tiles out in rows by itself; LVS_AUTOARRANGE
    // on top makes Wine lay a large list out again and again (docs/wine.md).
    // Captions can be edited in place (a slow second click, or editLabel()).
    static constexpr DWORD kStyle = WS_VISIBLE | WS_TABSTOP | LVS_ICON | LVS_SINGLESEL | LVS_SHAREIMAGELISTS |
                                    LVS_OWNERDATA | LVS_EDITLABELS;
    // The caption of the tile at a position, asked for when the tile is drawn.
    using CaptionSource = std::function<std::wstring(int position)>;

    void attach(HWND listView);
    HWND handle() const { return list_; }

    // The list does not own the image list (it is shared with the program's state).
    void setImageList(HIMAGELIST images);
    void setTileSpacing(int width, int height);
    void clear();
    // Replaces every tile by `count` tiles without pictures whose captions `captions` gives.
    void setItems(int count, CaptionSource captions);
    // Appends a tile and returns its 1-based position.
    int addItem(const std::wstring& caption, int imageIndex);
    // Shows image `imageIndex` of the image list (or none: I_IMAGENONE) on a tile.
    void setItemImage(int position, int imageIndex);
    int itemImage(int position) const;
    // The tiles' order changed without any other change: tile `position` went, or tile
    // `from` was put before tile `before` (one past the last: at the end). Each keeps its
    // picture, and the captions are asked for again.
    void removeItem(int position);
    void moveItem(int from, int before);
    // Draws the tile again (its caption changed).
    void redrawItem(int position);
    // Starts editing the tile's caption in place.
    void editLabel(int position);
    // The grid the tiles stand in, in the list's client coordinates (core/tile_drop.h).
    TileGrid tileGrid() const;
    // Shows where a dragged tile would go: a mark before tile `before` (count + 1: after
    // the last); 0 removes it.
    void showInsertMark(int before);
    int itemCount() const;
    std::wstring itemCaption(int position) const;

    // Reads a notification of the list: the 1-based position of a tile the user chose
    // (double click or Enter), or 0.
    static int chosenItem(const NMHDR& notification);
    // Whether the notification is a right click on the list (a menu request).
    static bool isMenuRequest(const NMHDR& notification);
    // The tile (from 1) that a right click or the start of a drag was on, 0 for none.
    static int itemOf(const NMHDR& notification);
    // Whether the user began to drag a tile with the left button.
    static bool isDragStart(const NMHDR& notification);
    // The end of an edit of a caption: the tile and the new text, or nothing when the
    // edit was cancelled or the notification is no such end.
    struct EditedCaption {
        int position;
        std::wstring text;
    };
    static std::optional<EditedCaption> editedCaption(const NMHDR& notification);
    // Answers the list's request for a tile's caption and picture; false when the
    // notification is no such request. The list's parent hands it every notification.
    bool answerDisplayRequest(const NMHDR& notification);

private:
    void showCount(DWORD flags);

    HWND list_ = nullptr;
    CaptionSource captions_;
    int sourceCount_ = 0;                 // tiles whose captions come from captions_
    std::vector<std::wstring> appended_;  // the captions of the tiles after them
    std::vector<int> images_;             // every tile's image index

};
