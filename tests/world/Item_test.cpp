/*
 * Checks an item from its construction to the end of a throw. An item starts without a size;
 * loadTextures gives it an image and a box derived from the picture, and both drawing and the
 * throw's starting point depend on that box, so loading comes first. throwItem then places the
 * item beside the thrower at full flight strength, and repeated calls of move carry it until it is
 * static again. The recording drawer keeps the calls made to it, so the tests compare arguments
 * instead of pixels.
 */
#include "world/Item.h"

#include "FakeObject.h"
#include "RecordingDrawer.h"
#include "world/Box.h"

#include <gtest/gtest.h>

using D = Direction;

namespace {

// The fixtures are named after their size, width first, so the expected numbers can be worked out
// from the name.
std::string picture(const std::string& size) {
    return std::string(QW_SOURCE_DIR) + "/tests/fixtures/items-pictures/" + size + ".png";
}

// The thrower's feet box, as the hospital player has it.
FakeObject thrower(float x, float y) {
    return FakeObject("PresentPlayer", x, y, 64, 69);
}

} // namespace

// Until loadTextures has run there is neither an image nor a size, so both ways of drawing must
// make no call at all.
TEST(Item, BeforeItsPictureIsLoadedItIsAStillEmptyBox) {
    RecordingDrawer drawer;
    Item item("Scalpel", picture("40x50"), 780, 220);
    EXPECT_EQ(item.getName(), "Scalpel");
    EXPECT_TRUE(item.isStatic());
    EXPECT_EQ(item.getFlight(), 0.0f);
    EXPECT_EQ(item.getX(), 780);
    EXPECT_EQ(item.getY(), 220);
    EXPECT_EQ(item.getWidth(), 0);
    EXPECT_EQ(item.getHeight(), 0);
    item.draw(&drawer);
    item.drawInventory(&drawer, 0);
    EXPECT_TRUE(drawer.calls.empty());
    EXPECT_EQ(item.message("Interact"), "");
}

// For a picture 50 high the box is 40 high and the draw offset is the other 10. The picture is
// drawn at 220 - 10 = 210, so picture and box both end at 260.
TEST(Item, BoxCoversTheLowerFourFifthsOfThePicture) {
    RecordingDrawer drawer;
    Item item("Scalpel", picture("40x50"), 780, 220);
    item.loadTextures(&drawer);
    ASSERT_EQ(drawer.callsOf("loadImage").size(), 1u);
    EXPECT_EQ(drawer.images[item.getImage()].width, 40u);
    EXPECT_EQ(drawer.images[item.getImage()].height, 50u);
    EXPECT_FLOAT_EQ(item.getWidth(), 40);
    EXPECT_FLOAT_EQ(item.getHeight(), 40);
    EXPECT_FLOAT_EQ(item.getDrawOffset(), 10);

    // Drops the recorded loading, so that what follows holds only the calls made by draw.
    drawer.clear();
    item.draw(&drawer);
    auto draws = drawer.callsOf("drawImage");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].handle, item.getImage());
    EXPECT_EQ(draws[0].args, (std::vector<float>{780, 210, 1, 1, 1, 1, 1, 1}));
}

// Handle 0 stands for no image. The item keeps its zero size, and drawing has to check for this
// instead of passing the handle on.
TEST(Item, APictureThatDoesNotDecodeLeavesNothingToDraw) {
    RecordingDrawer drawer;
    Item item("Ghost", picture("missing"), 10, 10);
    item.loadTextures(&drawer);
    EXPECT_EQ(item.getImage(), 0u);
    EXPECT_EQ(item.getWidth(), 0);
    item.draw(&drawer);
    item.drawInventory(&drawer, 1);
    EXPECT_TRUE(drawer.callsOf("drawImage").empty());
}

// The cells are 58 units square, start at x 24 and y 19 and lie 72 apart, so slot 2 starts at 24 +
// 144 = 168 and a box 40 wide is drawn at 177. The fit goes by the box, not by the whole picture,
// and small pictures are not enlarged.
TEST(Item, InventoryPictureIsFittedAndCentredInItsCell) {
    struct Case {
        const char* size;
        int slot;
        std::vector<float> drawn; // x, y, scale x, scale y
    } cases[] = {
        // Box 116 x 64: scale 0.5 fills the 58 cell across, 32 high centred.
        {"116x80", 1, {96, 32, 0.5f, 0.5f}},
        // Box 40 x 40: drawn as it is, 9 units from each side of the cell.
        {"40x50", 0, {33, 28, 1, 1}},
        {"40x50", 2, {177, 28, 1, 1}},
        // Box 600 x 80: the width decides the scale.
        {"600x100", 0, {24, 19 + (58 - 80 * 58.0f / 600) * 0.5f, 58.0f / 600, 58.0f / 600}},
    };
    for (const Case& c : cases) {
        RecordingDrawer drawer;
        Item item("Thing", picture(c.size), 0, 0);
        item.loadTextures(&drawer);
        drawer.clear();
        item.drawInventory(&drawer, c.slot);
        auto draws = drawer.callsOf("drawImage");
        ASSERT_EQ(draws.size(), 1u) << c.size;
        // Only position and scale matter here, so the remaining arguments are left out of the
        // comparison.
        std::vector<float> got(draws[0].args.begin(), draws[0].args.begin() + 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(got[i], c.drawn[i]) << c.size << " slot " << c.slot << " arg " << i;
    }
    RecordingDrawer drawer;
    Item item("Thing", picture("40x50"), 0, 0);
    item.loadTextures(&drawer);
    drawer.clear();
    // The slots run from 0 to 2; a number on either side of that range draws nothing.
    item.drawInventory(&drawer, 3);
    item.drawInventory(&drawer, -1);
    EXPECT_TRUE(drawer.calls.empty());
}

// The thrower covers 300 to 364 across and 400 to 469 down. A box of 40 thus starts at 300 - 40 =
// 260 on the west side and at 400 - 40 = 360 on the north side, while east and south use the
// thrower's far edges, 364 and 469.
TEST(Item, ThrowStartsBesideTheThrowerOnTheFacingSide) {
    RecordingDrawer drawer;
    Item item("Thing", picture("40x50"), 0, 0); // box 40 x 40
    item.loadTextures(&drawer);
    FakeObject player = thrower(300, 400);
    struct Case {
        D::Value facing;
        float x, y;
    } cases[] = {
        {D::North, 300, 360},     {D::NorthEast, 364, 360}, {D::East, 364, 400},
        {D::SouthEast, 364, 469}, {D::South, 300, 469},     {D::SouthWest, 260, 469},
        {D::West, 260, 400},      {D::NorthWest, 260, 360},
    };
    for (const Case& c : cases) {
        // The same item is thrown again without having landed, so each throw has to set position,
        // direction and strength afresh.
        item.throwItem(player, c.facing);
        EXPECT_EQ(item.getX(), c.x) << c.facing;
        EXPECT_EQ(item.getY(), c.y) << c.facing;
        EXPECT_EQ(item.getDirection(), c.facing);
        EXPECT_EQ(item.getFlight(), 1.0f);
        EXPECT_FALSE(item.isStatic());
        // The two boxes share an edge or a corner, and touching does not count as overlapping.
        // Otherwise the item would collide with its own thrower at once.
        EXPECT_FALSE(Box::of(item).overlaps(Box::of(player))) << c.facing;
    }
}

TEST(Item, FirstFrameOfAnEastThrow) {
    RecordingDrawer drawer;
    Item item("Thing", picture("40x50"), 0, 0);
    item.loadTextures(&drawer);
    item.throwItem(thrower(300, 400), D::East);
    FakeLocation ward;
    item.move(&ward);
    // The throw starts at 300 + 64 = 364, and the first move adds 4.
    EXPECT_FLOAT_EQ(item.getX(), 368); // 4 units at full strength
    EXPECT_FLOAT_EQ(item.getY(), 400); // no sag while the strength is whole
    EXPECT_LT(item.getFlight(), 1.0f);
    float y = item.getY();
    item.move(&ward);
    EXPECT_GT(item.getY(), y); // then it starts to sag
}

// The larger side of the box decides, not that of the picture: 40x50 has a box of 40 x 40 and
// counts as 40. Boxes of 32 and 20 fly equally long, so below 32 a smaller size makes no
// difference.
TEST(Item, HeavierItemsFlyShorter) {
    struct Case {
        const char* size;
        int frames; // box's larger side: 600, 256, 40, 33, 32, 20
    } cases[] = {{"600x100", 18}, {"256x200", 38}, {"40x50", 88},
                 {"33x10", 91},   {"32x32", 107},  {"20x12", 107}};
    for (const Case& c : cases) {
        RecordingDrawer drawer;
        Item item("Thing", picture(c.size), 0, 0);
        item.loadTextures(&drawer);
        item.throwItem(thrower(300, 300), D::East);
        FakeLocation ward;
        int frames = 0;
        // The limit of 1000 frames makes the test fail rather than hang if an item never comes to
        // rest.
        while (!item.isStatic() && frames < 1000) {
            item.move(&ward);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.size;
        EXPECT_EQ(item.getFlight(), 0.0f) << c.size;
        float x = item.getX(), y = item.getY();
        item.move(&ward); // at rest it stays where it is
        EXPECT_EQ(item.getX(), x);
        EXPECT_EQ(item.getY(), y);
    }
}

// The screen is 1280 by 800, and the item's position is held between 1 and 1279 across and 1 and
// 799 down. This concerns its top left corner only, so at 1279 most of a box 20 wide lies beyond
// the edge.
TEST(Item, AFlightThatLeavesTheScreenStopsAtTheEdge) {
    struct Case {
        float playerX, playerY;
        D::Value facing;
        float restX, restY; // negative: not at that edge, only inside the screen
    } cases[] = {
        {50, 400, D::West, 1, -1},     {1180, 400, D::East, 1279, -1}, {600, 60, D::North, -1, 1},
        {600, 700, D::South, -1, 799}, {30, 60, D::NorthWest, 1, -1},
    };
    for (const Case& c : cases) {
        RecordingDrawer drawer;
        Item item("Thing", picture("20x12"), 0, 0);
        item.loadTextures(&drawer);
        item.throwItem(thrower(c.playerX, c.playerY), c.facing);
        FakeLocation ward;
        for (int frame = 0; frame < 200 && !item.isStatic(); ++frame) {
            item.move(&ward);
            // Checked after each move, because the position must not lie outside even for the one
            // frame in which the edge is reached.
            ASSERT_GT(item.getX(), 0) << c.facing;
            ASSERT_LT(item.getX(), 1280) << c.facing;
            ASSERT_GT(item.getY(), 0) << c.facing;
            ASSERT_LT(item.getY(), 800) << c.facing;
        }
        EXPECT_TRUE(item.isStatic()) << c.facing;
        if (c.restX >= 0) {
            EXPECT_EQ(item.getX(), c.restX) << c.facing;
        }
        if (c.restY >= 0) {
            EXPECT_EQ(item.getY(), c.restY) << c.facing;
        }
    }
}
