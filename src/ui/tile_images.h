#pragma once
// The tiles' pictures in an image list that holds a few screens of them rather than one
// per tile (core/picture_slots.h): at the tiles' size a picture takes 64 KB at 96 DPI
// and a quarter of a megabyte at 200 %, and a library of thousands of videos would not
// fit a 32-bit process. Pictures are numbers of the caller's.

#include "core/picture_slots.h"

#include <windows.h>
#include <commctrl.h>

class TileImages {
public:
    // The image list is shared, not owned; its pictures are all forgotten.
    void attach(HIMAGELIST images);
    // Empties the image list: no picture is held.
    void clear();
    // Room for this many pictures (never less than before).
    void growTo(int pictures) { slots_.growTo(pictures); }
    // The image of `picture` in the image list, or I_IMAGENONE when it is not held.
    int imageOf(int picture) const;
    // `picture`, when held, is the last to be given up now.
    void use(int picture) { slots_.use(picture); }

    struct Put {
        bool held = false;
        int displaced = -1;    // the picture given up for it, or -1
        bool cleared = false;  // the image list refused it, and every picture is gone
    };
    // Holds `bitmap` (the image list's size) as `picture`, giving up the picture used
    // least recently when the list is full; a picture kept for good takes room of its
    // own and is never given up.
    // When the image list refuses it, every picture goes rather than one showing in
    // another's place.
    Put put(int picture, HBITMAP bitmap, bool keepForGood);

private:
    HIMAGELIST images_ = nullptr;
    PictureSlots slots_;
};
