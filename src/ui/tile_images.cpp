#include "ui/tile_images.h"

#include "util/trace.h"

void TileImages::attach(HIMAGELIST images) {
    images_ = images;
    clear();
}

void TileImages::clear() {
    slots_.clear();
    if (images_) ::ImageList_RemoveAll(images_);
}

int TileImages::imageOf(int picture) const {
    const int slot = slots_.slotOf(picture);
    return slot < 0 ? I_IMAGENONE : slot;
}

TileImages::Put TileImages::put(int picture, HBITMAP bitmap, bool keepForGood) {
    Put put;
    if (!images_ || !bitmap) return put;
    // A picture kept for good takes a slot of its own, on top of those the view shares.
    if (keepForGood && slots_.slotOf(picture) < 0) slots_.growTo(slots_.capacity() + 1);
    const PictureSlots::Placement placement = slots_.place(picture, keepForGood);
    put.displaced = placement.displaced;
    if (placement.slot < 0) return put;
    // Slots are given out in order: a new one is the image list's next image.
    put.held = placement.slot < ::ImageList_GetImageCount(images_)
                   ? ::ImageList_Replace(images_, placement.slot, bitmap, nullptr) != FALSE
                   : ::ImageList_Add(images_, bitmap, nullptr) == placement.slot;
    if (!put.held) {
        traceNote(L"the image list refused a tile's picture (image " + std::to_wstring(placement.slot) +
                  L"): the tiles' pictures are made anew");
        clear();
        put.cleared = true;
    }
    return put;
}
