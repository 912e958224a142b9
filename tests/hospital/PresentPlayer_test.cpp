#include "hospital/PresentPlayer.h"

#include "platform/Random.h"
#include "world/Item.h"

#include "RandomDraws.h"
#include "RecordingDrawer.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Stands still until the drug has worn off, so that no sway blurs the steps.
void sober(PresentPlayer& player) {
    for (int frame = 0; frame < 5000 && player.getDrugged() > 0.0f; ++frame)
        player.move(nullptr);
    ASSERT_EQ(player.getDrugged(), 0.0f);
}

void hold(PresentPlayer& player, bool up, bool right, bool down, bool left) {
    player.moveUp(up);
    player.moveRight(right);
    player.moveDown(down);
    player.moveLeft(left);
}

// The strip frame the player shows after drawing n more frames (left edge as a fraction).
float frameAfterDraws(PresentPlayer& player, int n) {
    RecordingDrawer drawer;
    for (int i = 0; i < n; ++i)
        player.draw(&drawer);
    return drawer.calls.back().args[2];
}

// An item that counts itself, to see the player delete what it carries.
struct CountedItem : Item {
    int& alive;
    explicit CountedItem(int& alive) : Item("Key", "none.png", 0, 0), alive(alive) { ++alive; }
    ~CountedItem() override { --alive; }
};

} // namespace

TEST(PresentPlayer, StartsInTheMiddleFacingNorth) {
    PresentPlayer player;
    EXPECT_EQ(player.getName(), "PresentPlayer");
    EXPECT_EQ(player.getX(), 640.0f);
    EXPECT_EQ(player.getY(), 400.0f);
    EXPECT_EQ(player.getWidth(), 64.0f);
    EXPECT_EQ(player.getHeight(), 69.0f);
    EXPECT_EQ(player.getDrugged(), 0.25f);
    EXPECT_EQ(player.getDirection(), Direction::North);
    EXPECT_FALSE(player.isStatic());
    EXPECT_EQ(player.getItemZ(), nullptr);
    EXPECT_EQ(player.getItemX(), nullptr);
    EXPECT_EQ(player.getItemC(), nullptr);
}

TEST(PresentPlayer, ArrowKeysWalkWithUpAndLeftWinning) {
    PresentPlayer player;
    sober(player);
    struct Case {
        bool up, right, down, left;
        float dx, dy;
        Direction::Value facing;
    };
    const Case cases[] = {
        {true, false, true, false, 0, -2, Direction::North},
        {false, true, false, true, -2, 0, Direction::West},
        {true, true, false, false, 2, -2, Direction::NorthEast},
        {true, true, true, true, -2, -2, Direction::NorthWest},
        {false, true, true, false, 2, 2, Direction::SouthEast},
        {false, false, true, true, -2, 2, Direction::SouthWest},
        {false, false, true, false, 0, 2, Direction::South},
        {false, true, false, false, 2, 0, Direction::East},
        {false, false, false, false, 0, 0, Direction::East}, // released: keeps facing
    };
    for (const Case& c : cases) {
        float x = player.getX(), y = player.getY();
        hold(player, c.up, c.right, c.down, c.left);
        player.move(nullptr);
        EXPECT_EQ(player.getX() - x, c.dx) << c.up << c.right << c.down << c.left;
        EXPECT_EQ(player.getY() - y, c.dy) << c.up << c.right << c.down << c.left;
        EXPECT_EQ(player.getDirection(), c.facing) << c.up << c.right << c.down << c.left;
    }
}

TEST(PresentPlayer, SpeedAndSwayFollowTheDrug) {
    // At the start value 0.25: 1.55 a frame and up to one unit of sway, x drawn first.
    for (int32_t seed : {3, 1000, -7}) {
        PresentPlayer player;
        std::vector<float> u = drawsAfter(seed, 2);
        hold(player, false, true, false, false);
        player.move(nullptr);
        EXPECT_FLOAT_EQ(player.getX(), 640.0f + 1.55f + (8 * u[0] - 4) * 0.25f);
        EXPECT_FLOAT_EQ(player.getY(), 400.0f + (8 * u[1] - 4) * 0.25f);
        EXPECT_EQ(Random::getGlobal().getCounter(), seed + 2);
        EXPECT_FLOAT_EQ(player.getDrugged(), 0.25f - 0.25f / 4500.0f);
    }

    // The first dose is gone after 75 seconds of 60 steps.
    PresentPlayer wearing;
    int steps = 0;
    while (wearing.getDrugged() > 0.0f && steps < 10000) {
        wearing.move(nullptr);
        ++steps;
    }
    EXPECT_NEAR(steps, 75 * 60, 1);

    // Fully drugged: 0.2 a frame and up to four units of sway.
    PresentPlayer player;
    for (int i = 0; i < 8; ++i)
        player.message("Drug");
    ASSERT_EQ(player.getDrugged(), 1.0f);
    std::vector<float> u = drawsAfter(55, 2);
    hold(player, false, false, true, false);
    player.move(nullptr);
    EXPECT_FLOAT_EQ(player.getX(), 640.0f + (8 * u[0] - 4));
    EXPECT_FLOAT_EQ(player.getY(), 400.0f + 0.2f + (8 * u[1] - 4));

    // Sober: 2 a frame, no sway, and the drug stays at 0. The sway still draws twice.
    PresentPlayer clear;
    sober(clear);
    int32_t before = Random::getGlobal().getCounter();
    float y = clear.getY();
    hold(clear, true, false, false, false);
    clear.move(nullptr);
    EXPECT_EQ(clear.getY(), y - 2.0f);
    EXPECT_EQ(clear.getDrugged(), 0.0f);
    EXPECT_EQ(Random::getGlobal().getCounter(), before + 2);
}

TEST(PresentPlayer, DrugRisesByTenthsUpToOne) {
    PresentPlayer player;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(player.message("Drug"), "");
    EXPECT_NEAR(player.getDrugged(), 0.95f, 1e-6);
    player.message("Drug");
    EXPECT_EQ(player.getDrugged(), 1.0f);
    player.message("Drug");
    EXPECT_EQ(player.getDrugged(), 1.0f);
    player.message("drug");
    player.message("Interact");
    EXPECT_EQ(player.getDrugged(), 1.0f);
}

TEST(PresentPlayer, KillOnlyTakesTheBoxAway) {
    PresentPlayer player;
    sober(player);
    float x = player.getX(), y = player.getY();
    EXPECT_EQ(player.message("Kill"), "");
    EXPECT_TRUE(player.isDead());
    EXPECT_EQ(player.getWidth(), 0.0f);
    EXPECT_EQ(player.getHeight(), 0.0f);
    EXPECT_EQ(player.getX(), x);
    EXPECT_EQ(player.getY(), y);
    hold(player, false, false, false, true);
    player.move(nullptr);
    EXPECT_EQ(player.getX(), x - 2.0f);
    EXPECT_EQ(player.getDirection(), Direction::West);
    RecordingDrawer drawer;
    player.draw(&drawer);
    EXPECT_EQ(drawer.callsOf("drawSubImage").size(), 1u);
}

TEST(PresentPlayer, AnimatesOnlyTheDirectionWhoseKeysAreHeld) {
    PresentPlayer player;
    RecordingDrawer drawer;
    player.loadTextures(&drawer);
    std::vector<RecordingDrawer::Call> loads = drawer.callsOf("loadImage");
    ASSERT_EQ(loads.size(), 8u);
    const float widths[8] = {230, 250, 227, 250, 250, 250, 227, 250};
    for (int d = 0; d < 8; ++d)
        EXPECT_EQ(loads[d].args[0], widths[d]) << d;
    EXPECT_EQ(loads[4].args[1], 136.0f);

    // Drawn at the feet box less 59, with the strip of the facing direction.
    drawer.clear();
    player.draw(&drawer);
    ASSERT_EQ(drawer.calls.size(), 1u);
    EXPECT_EQ(drawer.calls[0].op, "drawSubImage");
    EXPECT_EQ(drawer.calls[0].handle, loads[Direction::North].handle);
    EXPECT_EQ(drawer.calls[0].args[0], player.getX());
    EXPECT_EQ(drawer.calls[0].args[1], player.getY() - 59.0f);

    hold(player, false, true, false, false);
    player.move(nullptr);
    EXPECT_EQ(frameAfterDraws(player, 10), 0.33f); // walking East: the step frame after ten

    hold(player, true, true, false, false);
    player.move(nullptr);
    EXPECT_EQ(frameAfterDraws(player, 9), 0.0f); // NorthEast has just started
    hold(player, false, true, false, false);
    player.move(nullptr);
    // East was stopped while NorthEast walked, so it starts over from standing.
    EXPECT_EQ(frameAfterDraws(player, 1), 0.0f);
    EXPECT_EQ(frameAfterDraws(player, 9), 0.33f);

    // Released: still facing East, standing.
    hold(player, false, false, false, false);
    player.move(nullptr);
    EXPECT_EQ(player.getDirection(), Direction::East);
    EXPECT_EQ(frameAfterDraws(player, 30), 0.0f);

    // Up and down together face North and walk it.
    hold(player, true, false, true, false);
    player.move(nullptr);
    EXPECT_EQ(frameAfterDraws(player, 10), 0.33f);
}

TEST(PresentPlayer, OwnsTheItemsItCarries) {
    int alive = 0;
    {
        PresentPlayer player;
        player.setItem(0, std::make_unique<CountedItem>(alive));
        player.setItem(2, std::make_unique<CountedItem>(alive));
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);

    // Refilling a slot destroys what it held; taking hands the item on and empties the slot.
    PresentPlayer player;
    player.setItem(1, std::make_unique<CountedItem>(alive));
    player.setItem(1, std::make_unique<CountedItem>(alive));
    EXPECT_EQ(alive, 1);
    std::unique_ptr<Item> handedOn = player.takeItem(1);
    EXPECT_NE(handedOn, nullptr);
    EXPECT_EQ(player.getItemX(), nullptr);
    EXPECT_EQ(alive, 1);
    // A slot number out of range holds nothing: what is handed to it is destroyed at once.
    player.setItem(3, std::make_unique<CountedItem>(alive));
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(player.takeItem(3), nullptr);
    EXPECT_EQ(player.takeItem(0), nullptr);
}

TEST(PresentPlayer, SlotsByNumberAreTheKeySlots) {
    PresentPlayer player;
    auto z = std::make_unique<Item>("Z", "z.png", 0, 0);
    auto x = std::make_unique<Item>("X", "x.png", 0, 0);
    auto c = std::make_unique<Item>("C", "c.png", 0, 0);
    Item* zView = z.get();
    Item* xView = x.get();
    Item* cView = c.get();
    player.setItem(0, std::move(z));
    player.setItem(1, std::move(x));
    player.setItem(2, std::move(c));
    EXPECT_EQ(player.getItemZ(), zView);
    EXPECT_EQ(player.getItemX(), xView);
    EXPECT_EQ(player.getItemC(), cView);
    EXPECT_EQ(player.getItem(0), zView);
    EXPECT_EQ(player.getItem(1), xView);
    EXPECT_EQ(player.getItem(2), cView);
    EXPECT_EQ(player.getItem(-1), nullptr);
    EXPECT_EQ(player.getItem(3), nullptr);
    for (int slot = 0; slot < 3; ++slot)
        player.setItem(slot, nullptr);
    EXPECT_EQ(player.getItemZ(), nullptr);
}
