#pragma once
// What the tests and benchmarks of the library's tiles look at: the tiles that show in
// the list without their picture.

#include "ui/icon_list_view.h"

inline int tilesShownWithoutPicture(const IconListView& list) {
    const TileSpan shown = list.tilesShown();
    int without = 0;
    for (int position = shown.first; position <= shown.last; ++position) {
        without += list.itemImage(position) == I_IMAGENONE;
    }
    return without;
}
