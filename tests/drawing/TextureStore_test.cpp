#include "drawing/TextureStore.h"

#include <gtest/gtest.h>

#include <vector>

// A 3 x 2 picture padded to 4 x 4, once as images are (the last row repeated downwards) and once
// as glyphs are (the rows below left transparent). The column right of each row takes the row's
// last byte in all four channels.
TEST(TextureStore, PaddingFillsRightFromTheLastByteAndBelowAsAsked) {
    const unsigned char pixels[] = {
        1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, // row 0: last alpha 12
        13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, // row 1: last alpha 24
    };
    const std::vector<unsigned char> row0 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12, 12, 12, 12};
    const std::vector<unsigned char> row1 = {13, 14, 15, 16, 17, 18, 19, 20,
                                             21, 22, 23, 24, 24, 24, 24, 24};
    const std::vector<unsigned char> zeros(16, 0);
    struct Case {
        bool repeatLastRow;
        std::vector<unsigned char> below;
    } cases[] = {{true, row1}, {false, zeros}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeatLastRow);
        std::vector<unsigned char> padded = TextureStore::pad(pixels, 3, 2, 4, 4, c.repeatLastRow);
        ASSERT_EQ(padded.size(), 64u);
        auto row = [&](int y) {
            return std::vector<unsigned char>(padded.begin() + y * 16,
                                              padded.begin() + y * 16 + 16);
        };
        EXPECT_EQ(row(0), row0);
        EXPECT_EQ(row(1), row1);
        EXPECT_EQ(row(2), c.below);
        EXPECT_EQ(row(3), c.below);
    }
    EXPECT_EQ(TextureStore::pad(nullptr, 3, 3, 4, 4, true), std::vector<unsigned char>(64, 0))
        << "no pixels: a transparent texture";
}
