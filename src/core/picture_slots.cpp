#include "core/picture_slots.h"

void PictureSlots::growTo(int capacity) {
    if (capacity > capacity_) capacity_ = capacity;
}

int PictureSlots::slotOf(int picture) const {
    const auto found = entries_.find(picture);
    return found == entries_.end() ? -1 : found->second.slot;
}

void PictureSlots::use(int picture) {
    const auto found = entries_.find(picture);
    if (found == entries_.end() || found->second.kept) return;
    uses_.splice(uses_.end(), uses_, found->second.use);
}

PictureSlots::Placement PictureSlots::place(int picture, bool keepForGood) {
    Placement placement;
    if (const auto found = entries_.find(picture); found != entries_.end()) {
        Entry& entry = found->second;
        if (keepForGood && !entry.kept) {
            uses_.erase(entry.use);
            entry.kept = true;
        }
        use(picture);
        placement.slot = entry.slot;
        return placement;
    }
    if (nextFree_ < capacity_) {
        placement.slot = nextFree_++;
    } else if (!uses_.empty()) {
        placement.displaced = uses_.front();
        uses_.pop_front();
        const auto displaced = entries_.find(placement.displaced);
        placement.slot = displaced->second.slot;
        entries_.erase(displaced);
    } else {
        return placement;
    }
    Entry entry{placement.slot, keepForGood, {}};
    if (!keepForGood) entry.use = uses_.insert(uses_.end(), picture);
    entries_.emplace(picture, entry);
    return placement;
}

void PictureSlots::clear() {
    entries_.clear();
    uses_.clear();
    nextFree_ = 0;
    capacity_ = 0;
}
