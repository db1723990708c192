#include "core/picture_slots.h"

#include <gtest/gtest.h>

namespace {

// One step against three slots: place (or keep for good, or use) a picture, and what
// the placement gave.
struct Step {
    enum Kind { place, keep, use } kind;
    int picture;
    int slot = -1, displaced = -1;
};

void run(PictureSlots& slots, std::initializer_list<Step> steps) {
    int index = 0;
    for (const Step& step : steps) {
        ++index;
        if (step.kind == Step::use) {
            slots.use(step.picture);
            continue;
        }
        const PictureSlots::Placement placement = slots.place(step.picture, step.kind == Step::keep);
        EXPECT_EQ(placement.slot, step.slot) << "step " << index;
        EXPECT_EQ(placement.displaced, step.displaced) << "step " << index;
    }
}

TEST(PictureSlots, TheLeastRecentlyUsedPictureGivesItsSlotUp) {
    PictureSlots slots(3);
    run(slots, {
                   {Step::place, 10, 0},
                   {Step::place, 11, 1},
                   {Step::place, 12, 2},
                   {Step::place, 13, 0, 10},  // full: 10 was used least recently
                   {Step::use, 11},           // 12 is now the oldest
                   {Step::place, 14, 2, 12},
                   {Step::place, 11, 1},       // held already: its own slot, nothing given up
                   {Step::place, 15, 0, 13},   // placing 11 again counted as a use
                   {Step::use, 99},            // not held: changes nothing
                   {Step::place, 16, 2, 14},
               });
    EXPECT_EQ(slots.slotOf(11), 1);
    EXPECT_EQ(slots.slotOf(10), -1);
    EXPECT_EQ(slots.slotOf(16), 2);
}

TEST(PictureSlots, PicturesKeptForGoodStay) {
    PictureSlots slots(3);
    run(slots, {
                   {Step::keep, 1, 0},
                   {Step::place, 2, 1},
                   {Step::place, 3, 2},
                   {Step::place, 4, 1, 2},   // 1 is older but kept
                   {Step::keep, 3, 2},       // kept from now on
                   {Step::place, 5, 1, 4},
                   {Step::place, 6, 1, 5},
                   {Step::keep, 6, 1},
                   {Step::place, 7, -1},     // every slot is kept: none for it
               });
    EXPECT_EQ(slots.slotOf(7), -1);
    EXPECT_EQ(slots.slotOf(1), 0);
}

TEST(PictureSlots, GrowingAddsSlotsAndClearingForgetsThemAll) {
    PictureSlots slots;  // none yet
    EXPECT_EQ(slots.place(1).slot, -1);
    slots.growTo(2);
    run(slots, {{Step::place, 1, 0}, {Step::place, 2, 1}, {Step::place, 3, 0, 1}});
    slots.growTo(1);  // never fewer
    EXPECT_EQ(slots.capacity(), 2);
    slots.growTo(3);
    run(slots, {{Step::place, 4, 2}, {Step::place, 5, 1, 2}});
    slots.clear();
    EXPECT_EQ(slots.slotOf(3), -1);
    EXPECT_EQ(slots.place(3).slot, -1);
    slots.growTo(2);
    run(slots, {{Step::place, 3, 0}, {Step::place, 6, 1}, {Step::place, 7, 0, 3}});
}

}  // namespace
