/*
 * Checks that Latin-1 maps all 256 byte values to UTF-16 and back, and that UTF-8 handles
 * characters outside the basic plane.
 */
#include "core/ansi_codec.h"

#include <gtest/gtest.h>

TEST(AnsiCodec, Latin1RoundTripsEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::u16string wide = latin1Codec().widen(all);
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(wide[0xE9], u'\u00E9');
    EXPECT_EQ(latin1Codec().narrow(wide), all);
}

TEST(AnsiCodec, Utf8DecodesMultiByteAndReplacesMalformed) {
    EXPECT_EQ(utf8Codec().widen("a\xE5\xBC\x95"), u"a\u5F15");
    EXPECT_EQ(utf8Codec().widen("\xF0\x9F\x8E\xAC"), u"\U0001F3AC");
    // A lead byte with nothing after it and a stray continuation byte each become one U+FFFD.
    EXPECT_EQ(utf8Codec().widen("x\xC3"), u"x\uFFFD");
    EXPECT_EQ(utf8Codec().widen("\x80z"), u"\uFFFDz");
    EXPECT_EQ(utf8Codec().narrow(u"#\u5F15\u53F7\U0001F3AC"), "#\xE5\xBC\x95\xE5\x8F\xB7\xF0\x9F\x8E\xAC");
}
