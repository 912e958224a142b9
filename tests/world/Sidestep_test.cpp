/*
 * Checks how a walker that has been pushed back picks a new direction. Sidestep::turn maps the
 * current direction and the blocked axes to a new one, with at most one draw from the global
 * Random. updateDirection works out the blocked axes by comparing the position with the last one,
 * calls for a turn and sets the delay that holds it. Since a draw depends only on the counter, the
 * tests first look for counters that give a high and a low draw and then start from those.
 */
#include "world/Sidestep.h"

#include "platform/Random.h"

#include <gtest/gtest.h>

using D = Direction;

namespace {

// Counters at which the next draw is above one half, and at or below it.
int32_t counterDrawing(bool high) {
    // Tries counters upwards until the draw falls on the wanted side. The number returned is the
    // counter before the draw, and the search leaves the global counter moved on, so callers have
    // to set it again themselves.
    for (int32_t c = 0;; ++c) {
        Random::getGlobal().setCounter(c);
        if ((Random::getGlobal().nextUnit() > 0.5f) == high)
            return c;
    }
}

// The axes on which the way is blocked: Vertical means that the move in y failed, Horizontal the
// one in x.
enum How { Vertical, Horizontal, Both };

// One row of the turn table: a direction, what blocks it and what must come out.
struct Cell {
    D::Value current;
    How how;
    D::Value high; // after a draw above one half, or the only result when nothing is drawn
    D::Value low;  // after a draw at or below one half
    // Whether a random number is used. If not, the counter must stand still, and the high and low
    // columns hold the same direction.
    bool draws;
};

// A straight direction blocked head-on turns to one of its two neighbouring diagonals by a draw,
// and blocked only on the other axis it stays as it is. A diagonal blocked on one axis keeps the
// free one without a draw: northeast blocked vertically becomes east. Blocked on both, it draws
// between the two diagonals at right angles, so northeast gives northwest or southeast.
const Cell Cells[] = {
    {D::North, Vertical, D::NorthEast, D::NorthWest, true},
    {D::North, Horizontal, D::North, D::North, false},
    {D::North, Both, D::NorthEast, D::NorthWest, true},
    {D::NorthEast, Vertical, D::East, D::East, false},
    {D::NorthEast, Horizontal, D::North, D::North, false},
    {D::NorthEast, Both, D::NorthWest, D::SouthEast, true},
    {D::East, Vertical, D::East, D::East, false},
    {D::East, Horizontal, D::NorthEast, D::SouthEast, true},
    {D::East, Both, D::NorthEast, D::SouthEast, true},
    {D::SouthEast, Vertical, D::East, D::East, false},
    {D::SouthEast, Horizontal, D::South, D::South, false},
    {D::SouthEast, Both, D::NorthEast, D::SouthWest, true},
    {D::South, Vertical, D::SouthEast, D::SouthWest, true},
    {D::South, Horizontal, D::South, D::South, false},
    {D::South, Both, D::SouthEast, D::SouthWest, true},
    {D::SouthWest, Vertical, D::West, D::West, false},
    {D::SouthWest, Horizontal, D::South, D::South, false},
    {D::SouthWest, Both, D::NorthWest, D::SouthEast, true},
    {D::West, Vertical, D::West, D::West, false},
    {D::West, Horizontal, D::NorthWest, D::SouthWest, true},
    {D::West, Both, D::NorthWest, D::SouthWest, true},
    {D::NorthWest, Vertical, D::West, D::West, false},
    {D::NorthWest, Horizontal, D::North, D::North, false},
    {D::NorthWest, Both, D::NorthEast, D::SouthWest, true},
};

} // namespace

TEST(Sidestep, TurnTableWithTheDrawsItMakes) {
    const int32_t high = counterDrawing(true);
    const int32_t low = counterDrawing(false);
    for (const Cell& c : Cells) {
        // Both is neither of the two single values, so it makes both flags true.
        bool vertical = c.how != Horizontal;
        bool horizontal = c.how != Vertical;
        for (int32_t start : {high, low}) {
            Random::getGlobal().setCounter(start);
            D::Value turned = Sidestep::turn(c.current, vertical, horizontal);
            D::Value expected = start == high ? c.high : c.low;
            EXPECT_EQ(turned, expected) << "from " << c.current << " blocked " << c.how
                                        << (start == high ? " drawing high" : " drawing low");
            // The distance the counter has moved is the number of draws made.
            EXPECT_EQ(Random::getGlobal().getCounter() - start, c.draws ? 1 : 0)
                << "from " << c.current << " blocked " << c.how;
        }
    }
}

TEST(Sidestep, NotBlockedKeepsTheDirectionWithoutADraw) {
    for (int d = 0; d < D::Count; ++d) {
        Random::getGlobal().setCounter(77);
        EXPECT_EQ(Sidestep::turn(static_cast<D::Value>(d), false, false), d);
        EXPECT_EQ(Random::getGlobal().getCounter(), 77);
    }
}

// An axis counts as blocked when the position differs from the last one on it. In the second case
// y is 20 against 22, so northeast loses its vertical part and becomes east. A turn sets the delay
// to 30, but only if the caller wants turns held; otherwise the delay stays at 5.
TEST(Sidestep, UpdateDirectionReadsTheBlockedAxesFromTheLastPosition) {
    const int32_t high = counterDrawing(true);
    struct Case {
        float x, y, lastX, lastY;
        D::Value from;
        bool holdTurn;
        D::Value to;
        int turnDelay;
        const char* what;
    } cases[] = {
        {10, 20, 10, 20, D::North, true, D::North, 5, "not pushed back"},
        {10, 20, 10, 22, D::NorthEast, true, D::East, 30, "y differs: blocked vertically"},
        {12, 20, 10, 20, D::NorthEast, true, D::North, 30, "x differs: blocked horizontally"},
        {12, 22, 10, 20, D::East, true, D::NorthEast, 30, "both differ"},
        {12, 20, 10, 20, D::North, true, D::North, 5, "a cell without a turn sets no delay"},
        {10, 22, 10, 20, D::SouthEast, false, D::East, 5, "a wandering nurse holds no turn"},
    };
    for (const Case& c : cases) {
        // Only the case blocked on both axes draws, and a high draw makes its result northeast.
        Random::getGlobal().setCounter(high);
        // Direction and delay are passed by reference and changed in place, so each case needs
        // fresh copies. The return value tells only whether the direction has changed.
        D::Value direction = c.from;
        int turnDelay = 5;
        bool turned =
            Sidestep::updateDirection(c.x, c.y, c.lastX, c.lastY, direction, turnDelay, c.holdTurn);
        EXPECT_EQ(direction, c.to) << c.what;
        EXPECT_EQ(turnDelay, c.turnDelay) << c.what;
        EXPECT_EQ(turned, c.to != c.from) << c.what;
    }
}
