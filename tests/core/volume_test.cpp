/*
 * Checks the mirroring of slider position and volume, the reading of a stored volume text and the
 * writing of one.
 */
#include "core/volume.h"

#include <gtest/gtest.h>

#include <climits>

// Both directions are the same formula, 101 minus the value: 61 gives 40, and 40 gives 61.
TEST(Volume, SliderPositionAndVolumeAreEachOthersInverse) {
    struct Case {
        int position, volume;
    } cases[] = {{1, 100}, {100, 1}, {61, 40}, {66, 35}, {101, 0}, {0, 101}, {-4, 105}};
    for (const Case& c : cases) {
        EXPECT_EQ(invertVolume(c.position), c.volume) << c.position;
        EXPECT_EQ(invertVolume(c.volume), c.position) << c.volume;
    }
    // Far out, the result stays the nearest int instead of overflowing.
    EXPECT_EQ(invertVolume(INT_MIN), INT_MAX);
    // No limit is needed at this end, since 101 - 2147483647 = -2147483546 still fits an int.
    EXPECT_EQ(invertVolume(INT_MAX), 101 - INT_MAX);
}

// Leading spaces and a sign are accepted, reading stops at the first other character, and numbers
// too large are held at the ends of int.
TEST(Volume, StoredTextGivesItsLeadingNumberOrZero) {
    struct Case {
        const char* text;
        int volume;
    } cases[] = {
        {"100", 100}, {"35", 35}, {"0", 0}, {"007", 7},
        {"", 0}, {"loud", 0}, {"-", 0}, {"   ", 0},    // not a number
        {" 42", 42}, {"+8", 8}, {"-5", -5}, {"42abc", 42}, {"4 2", 4},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(volumeFromText(c.text), c.volume) << '"' << c.text << '"';
}

TEST(Volume, TextHasNoSignForPositivesAndNoLeadingZeros) {
    EXPECT_EQ(volumeText(100), "100");
    EXPECT_EQ(volumeText(1), "1");
    EXPECT_EQ(volumeText(40), "40");
    EXPECT_EQ(volumeText(0), "0");
    EXPECT_EQ(volumeText(-3), "-3");
}
