#pragma once
// Which pictures a fixed number of image slots hold. Pictures are numbers of the
// caller's; each has at most one slot. Once every slot is taken, a new picture takes
// the slot of the picture used least recently, so that those in use stay; a picture
// kept for good (one that could not be made again) is never given up.

#include <list>
#include <unordered_map>

class PictureSlots {
public:
    explicit PictureSlots(int capacity = 0) : capacity_(capacity > 0 ? capacity : 0) {}

    int capacity() const { return capacity_; }
    // More slots; never fewer, so that every picture held stays.
    void growTo(int capacity);
    // The slot that holds `picture`, or -1.
    int slotOf(int picture) const;
    // `picture`, when it has a slot, is the one used most recently now.
    void use(int picture);

    struct Placement {
        int slot = -1;       // -1: no slot, every one holds a picture kept for good
        int displaced = -1;  // the picture that gave its slot up, or -1
    };
    // A slot for `picture`, which is then the one used most recently: the slot it has,
    // else a free one, else that of the picture used least recently but not kept.
    Placement place(int picture, bool keepForGood = false);
    // Forgets every picture and every slot: none until grown again.
    void clear();

private:
    struct Entry {
        int slot;
        bool kept;
        std::list<int>::iterator use;  // in uses_ unless kept
    };
    int capacity_;
    int nextFree_ = 0;     // slots are given out in order, and free again only at clear()
    std::list<int> uses_;  // pictures not kept for good, the one used least recently first
    std::unordered_map<int, Entry> entries_;
};
