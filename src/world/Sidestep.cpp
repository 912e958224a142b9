#include "world/Sidestep.h"

#include "platform/Random.h"

namespace {

// One cell of the turn table: the new direction, or with a coin toss u > 0.5 ? heads : tails.
struct Turn {
    bool coin;
    Direction::Value heads;
    Direction::Value tails;
};

constexpr Turn keep(Direction::Value d) {
    return {false, d, d};
}
constexpr Turn toss(Direction::Value heads, Direction::Value tails) {
    return {true, heads, tails};
}

enum Blocked { Vertically = 0, Horizontally = 1, Both = 2 };

using D = Direction;
// Indexed by the current direction, then by how the watcher was blocked.
constexpr Turn TurnTable[Direction::Count][3] = {
    /* North     */ {toss(D::NorthEast, D::NorthWest), keep(D::North),
                     toss(D::NorthEast, D::NorthWest)},
    /* NorthEast */ {keep(D::East), keep(D::North), toss(D::NorthWest, D::SouthEast)},
    /* East      */
    {keep(D::East), toss(D::NorthEast, D::SouthEast), toss(D::NorthEast, D::SouthEast)},
    /* SouthEast */ {keep(D::East), keep(D::South), toss(D::NorthEast, D::SouthWest)},
    /* South     */
    {toss(D::SouthEast, D::SouthWest), keep(D::South), toss(D::SouthEast, D::SouthWest)},
    /* SouthWest */ {keep(D::West), keep(D::South), toss(D::NorthWest, D::SouthEast)},
    /* West      */
    {keep(D::West), toss(D::NorthWest, D::SouthWest), toss(D::NorthWest, D::SouthWest)},
    /* NorthWest */ {keep(D::West), keep(D::North), toss(D::NorthEast, D::SouthWest)},
};

} // namespace

Direction::Value Sidestep::turn(Direction::Value current, bool blockedVertically,
                                bool blockedHorizontally) {
    if (!blockedVertically && !blockedHorizontally)
        return current;
    if (current < 0 || current >= Direction::Count)
        return current;
    Blocked how = blockedVertically ? (blockedHorizontally ? Both : Vertically) : Horizontally;
    const Turn& cell = TurnTable[current][how];
    if (!cell.coin)
        return cell.heads;
    return Random::getGlobal().nextUnit() > 0.5f ? cell.heads : cell.tails;
}

bool Sidestep::updateDirection(float x, float y, float lastX, float lastY,
                               Direction::Value& direction, int& turnDelay, bool holdTurn) {
    // A position that differs from where the last move ended means the location pushed the
    // watcher back along that axis.
    Direction::Value turned = turn(direction, y != lastY, x != lastX);
    if (turned == direction)
        return false;
    direction = turned;
    if (holdTurn)
        turnDelay = TurnDelayFrames;
    return true;
}
