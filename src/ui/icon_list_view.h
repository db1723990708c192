#pragma once
// The library's tile list: a ListView in icon mode whose pictures come from an
// ImageList. Positions count from 1, like the program's arrays. The list holds no item
// of its own (a virtual list): it asks for each caption and picture as it draws that
// tile, so a library of any size is shown at once, whatever its number of tiles.
//
// Each tile shows a picture, named by a number: tile i of setItems() picture i − 1, an
// appended tile one of its own; a tile keeps its picture when tiles are removed or
// moved. The image list holds the pictures of the tiles in view and of a few screens
// around them (ui/tile_images.h), and the list asks for those it lacks whenever it has
// drawn another part of the grid: the tiles in view first, then those the user scrolls
// towards.

#include <windows.h>
#include <commctrl.h>

#include "core/tile_drop.h"
#include "core/tile_view.h"
#include "ui/tile_images.h"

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
    // Asked for the pictures wanted now (by number), the most wanted first; a request
    // replaces the one before it. Each comes back through showPicture().
    using PictureRequest = std::function<void(std::vector<int> pictures)>;

    void attach(HWND listView);
    HWND handle() const { return list_; }

    // The list does not own the image list (it is shared with the program's state);
    // the pictures it held are dropped.
    void setImageList(HIMAGELIST images);
    void setTileSpacing(int width, int height);
    void clear();
    // Replaces every tile by `count` tiles whose captions `captions` gives, tile i with
    // picture i − 1, and drops every picture held; `requestPictures` is asked at once for
    // those of the first screens, and for others as they come near the view.
    void setItems(int count, CaptionSource captions, PictureRequest requestPictures = {});
    // Appends a tile and returns its 1-based position; its picture is pictureOf() it.
    int addItem(const std::wstring& caption);
    int pictureOf(int position) const;
    // A picture has come: it goes into the image list and shows on its tiles in view.
    // `keepForGood`: it is never given up (there is nowhere to ask for it again). No
    // bitmap: the picture has none (a missing or broken cover), and is not asked for again.
    void showPicture(int picture, HBITMAP bitmap, bool keepForGood = false);
    // The image of the tile's picture in the image list, or I_IMAGENONE while it has none.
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
    // The tiles that show in the list now (none while it has not laid them out).
    TileSpan tilesShown() const;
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
    // Answers the list's requests for a tile's caption and picture, and notes each time
    // it has drawn what is in view; nothing when the notification is none of those. The
    // list's parent hands it every notification of the list and returns the answer.
    std::optional<LRESULT> answerNotification(const NMHDR& notification);

private:
    void showCount(DWORD flags);
    // The grid the tiles stand in, when the list can tell where its first tile is.
    std::optional<TileGrid> layout() const;
    // Asks for the pictures wanted where the list shows now, unless it showed there
    // already when last asked (or `anyway`).
    void askForPictures(bool anyway);
    // Every tile in view that shows `picture`, drawn again.
    void redrawPicture(int picture);

    HWND list_ = nullptr;
    CaptionSource captions_;
    int sourceCount_ = 0;                 // tiles whose captions come from captions_
    std::vector<std::wstring> appended_;  // the captions of the tiles after them
    std::vector<int> pictures_;           // every tile's picture
    TileImages images_;
    PictureRequest requestPictures_;
    int requestable_ = 0;                 // pictures 0 … requestable_ − 1 can be asked for
    std::vector<bool> pictureless_;       // of those, the ones that have none
    int nextPicture_ = 0;                 // the picture of the next appended tile
    TileSpan askedView_;                  // the tiles in view when pictures were last asked for
    bool asking_ = false;
};
