#include "DrawerFixture.h"

#include "drawing/GlyphFont.h"

#include "RecordingDrawer.h"

namespace {

// A distinct opaque colour per glyph, so a read-back pixel names the glyph drawn there.
Rgb glyphColour(int glyph) {
    return Rgb{40 + glyph * 5, 250 - glyph * 5, glyph % 2 ? 60 : 200};
}

const char allGlyphs[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,+-!?:";

} // namespace

class GlyphTextTest : public DrawerTest {
  protected:
    void loadColouredGlyphs(unsigned side = 64) {
        for (int g = 0; g < Drawer::NumGlyphs; ++g) {
            Rgb c = glyphColour(g);
            drawer->loadGlyph(static_cast<Drawer::Glyph>(g),
                              solid(side, side, static_cast<unsigned char>(c.r),
                                    static_cast<unsigned char>(c.g),
                                    static_cast<unsigned char>(c.b)),
                              side);
        }
    }
};

TEST_F(GlyphTextTest, BlankGlyphsAreWhiteSquaresUntilTheFontIsLoaded) {
    drawer->beginDrawing();
    drawer->drawText("A?", 100, 100, 32, 1, 1, 1, 1);
    EXPECT_EQ(pixel(101, 101), white);
    EXPECT_EQ(pixel(163, 131), white);
    EXPECT_EQ(pixel(165, 116), black);
    EXPECT_EQ(drawer->getGlyphImage(Drawer::GlyphA).width, 16);
}

// Every byte moves the pen one advance; only the 43 listed characters draw, in either case.
TEST_F(GlyphTextTest, EachCharacterDrawsItsGlyphOrLeavesAGap) {
    loadColouredGlyphs();
    EXPECT_EQ(drawer->getGlyphPadding(), 0);
    for (const char* text : {allGlyphs, "abcdefghijklmnopqrstuvwxyz0123456789.,+-!?:"}) {
        SCOPED_TRACE(text);
        drawer->beginDrawing();
        drawer->drawText(text, 0, 100, 16, 1, 1, 1, 1);
        for (int g = 0; g < Drawer::NumGlyphs; ++g)
            ASSERT_EQ(pixel(g * 16 + 8, 108), glyphColour(g)) << "glyph " << g;
        EXPECT_EQ(pixel(43 * 16 + 8, 108), black);
    }

    // "A", then a byte without a glyph, then "B" one advance further on.
    const std::string gaps[] = {" ", "#", "(", "\"", "[", "{", "~", "\n", "\t", "\xc3", "\x7f"};
    for (const std::string& gap : gaps) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(gap[0])));
        drawer->beginDrawing();
        drawer->drawText("A" + gap + "b", 100, 100, 32, 1, 1, 1, 1);
        EXPECT_EQ(pixel(116, 116), glyphColour(Drawer::GlyphA));
        EXPECT_EQ(pixel(148, 116), black);
        EXPECT_EQ(pixel(180, 116), glyphColour(Drawer::GlyphB));
        EXPECT_EQ(pixel(212, 116), black);
    }
}

TEST_F(GlyphTextTest, ColourModulatesTheGlyphs) {
    drawer->beginDrawing();
    drawer->drawText("X", 0, 0, 32, 1, 0, 0.5f, 1);
    EXPECT_TRUE(near(pixel(16, 16), Rgb{255, 0, 128}));
}

// A 48-pixel glyph is padded to 64: the padding columns repeat the row's alpha (opaque white
// here), the rows below are transparent, and text advances 48 units per 64-unit glyph.
TEST_F(GlyphTextTest, PaddedGlyphsAdvanceByTheirOwnWidth) {
    drawer->loadGlyph(Drawer::GlyphA, solid(48, 48, 0, 0, 255), 48);
    EXPECT_EQ(drawer->getGlyphPadding(), 16);
    EXPECT_EQ(drawer->getGlyphImage(Drawer::GlyphA).width, 64);
    drawer->beginDrawing();
    drawer->drawText("AA", 100, 100, 64, 1, 1, 1, 1);
    EXPECT_EQ(pixel(101, 101), blue);
    EXPECT_EQ(pixel(147, 140), blue);
    EXPECT_EQ(pixel(150, 140), blue); // the second glyph covers the first one's padding
    EXPECT_EQ(pixel(194, 140), blue);
    EXPECT_EQ(pixel(197, 140), white);
    EXPECT_EQ(pixel(210, 140), white);
    EXPECT_EQ(pixel(213, 140), black);
    EXPECT_EQ(pixel(120, 150), black);
    EXPECT_EQ(pixel(120, 162), black);

    // The advance follows glyph 0's side: at size 32 it is 32 - 16 x 0.5.
    drawer->loadGlyph(Drawer::GlyphB, solid(64, 64, 255, 0, 0), 64);
    drawer->beginDrawing();
    drawer->drawText("AB", 0, 300, 32, 1, 1, 1, 1);
    EXPECT_EQ(pixel(23, 310), blue);
    EXPECT_EQ(pixel(25, 310), red);
    EXPECT_EQ(pixel(55, 310), red);
    EXPECT_EQ(pixel(57, 310), black);
}

TEST_F(GlyphTextTest, AGlyphWithoutPixelsBecomesATransparentTexel) {
    drawer->loadGlyph(Drawer::GlyphB, nullptr, 0);
    EXPECT_EQ(drawer->getGlyphPadding(), 1);
    EXPECT_EQ(drawer->getGlyphImage(Drawer::GlyphB).width, 1);
    drawer->beginDrawing();
    drawer->drawText("B", 0, 0, 32, 1, 1, 1, 1);
    EXPECT_EQ(pixel(16, 16), black);
}

TEST_F(GlyphTextTest, FontZeroDrawsGlyphsOfScaleTimes32) {
    loadColouredGlyphs();
    drawer->beginDrawing();
    drawer->drawText("AB", 0u, 100, 100, 5, 0.5f, 1, 1, 1, 1);
    EXPECT_EQ(pixel(101, 101), glyphColour(Drawer::GlyphA));
    EXPECT_EQ(pixel(115, 115), glyphColour(Drawer::GlyphA));
    EXPECT_EQ(pixel(117, 108), glyphColour(Drawer::GlyphB));
    EXPECT_EQ(pixel(131, 115), glyphColour(Drawer::GlyphB));
    EXPECT_EQ(pixel(133, 108), black);
    EXPECT_EQ(pixel(108, 117), black);
}

// The embedded font goes to the drawer in enumeration order, 64 pixels a side.
TEST(GlyphFont, LoadsEveryEmbeddedGlyphInOrder) {
    RecordingDrawer recorder;
    GlyphFont::loadInto(&recorder);
    std::vector<RecordingDrawer::Call> calls = recorder.callsOf("loadGlyph");
    ASSERT_EQ(calls.size(), static_cast<size_t>(Drawer::NumGlyphs))
        << "some of assets/images/Fonts is missing";
    for (int g = 0; g < Drawer::NumGlyphs; ++g) {
        EXPECT_EQ(calls[g].args[0], g);
        EXPECT_EQ(calls[g].args[1], 64) << "glyph " << g;
    }
}

TEST_F(GlyphTextTest, EmbeddedGlyphsAreVisible) {
    GlyphFont::loadInto(drawer);
    EXPECT_EQ(drawer->getGlyphPadding(), 0);
    for (int g = 0; g < Drawer::NumGlyphs; ++g) {
        drawer->beginDrawing();
        drawer->fillRect(0, 0, 200, 200, 0, 0, 0, 255);
        drawer->drawText(std::string(1, allGlyphs[g]), 50, 50, 64, 1, 1, 1, 1);
        std::vector<unsigned char> square = region(50, 50, 64, 64);
        int lit = 0;
        for (size_t i = 0; i < square.size(); i += 3)
            lit += square[i] > 40 || square[i + 1] > 40 || square[i + 2] > 40;
        EXPECT_GT(lit, 30) << "glyph " << allGlyphs[g] << " is (nearly) empty";
    }
}
