#include "drawing/TextureStore.h"

#include <gtest/gtest.h>

#include <vector>

// A 3 x 2 picture padded to 4 x 4, once as pictures are (the last pixel repeated to the right,
// the last row downwards) and once as glyphs are (the row's last byte in all four channels to
// the right, the rows below left transparent).
TEST(TextureStore, PaddingRepeatsAPicturesEdgesAndAGlyphsAlpha) {
    const unsigned char pixels[] = {
        1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, // row 0: last pixel 9..12
        13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, // row 1: last pixel 21..24
    };
    using Row = std::vector<unsigned char>;
    const Row zeros(16, 0);
    struct Case {
        TextureStore::Padding padding;
        Row row0, row1, below;
    } cases[] = {
        {TextureStore::Padding::Picture,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 9, 10, 11, 12},
         {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 21, 22, 23, 24},
         {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 21, 22, 23, 24}},
        {TextureStore::Padding::Glyph,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12, 12, 12, 12},
         {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 24, 24, 24, 24},
         zeros},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.padding == TextureStore::Padding::Picture ? "picture" : "glyph");
        Row padded = TextureStore::pad(pixels, 3, 2, 4, 4, c.padding);
        ASSERT_EQ(padded.size(), 64u);
        auto row = [&](int y) {
            return Row(padded.begin() + y * 16, padded.begin() + y * 16 + 16);
        };
        EXPECT_EQ(row(0), c.row0);
        EXPECT_EQ(row(1), c.row1);
        EXPECT_EQ(row(2), c.below);
        EXPECT_EQ(row(3), c.below);
    }
    EXPECT_EQ(TextureStore::pad(nullptr, 3, 3, 4, 4, TextureStore::Padding::Picture), Row(64, 0))
        << "no pixels: a transparent texture";
}
