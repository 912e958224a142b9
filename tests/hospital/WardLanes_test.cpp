#include "WardFixture.h"
#include "world/Collisions.h"
#include "world/GameKey.h"
#include "world/Item.h"
#include "world/Words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>

using namespace ward;

namespace {

// A second of steps.
constexpr int Second = 60;
// Far enough from the start to count as walked out.
constexpr float WalkedOut = 48.0f;

const GameKey Keys[8][2] = {
    {GameKey::Up, GameKey::Up},       {GameKey::Up, GameKey::Right},
    {GameKey::Right, GameKey::Right}, {GameKey::Down, GameKey::Right},
    {GameKey::Down, GameKey::Down},   {GameKey::Down, GameKey::Left},
    {GameKey::Left, GameKey::Left},   {GameKey::Up, GameKey::Left},
};

std::size_t indexOf(const PresentLocation& ward, const GameObject* object) {
    const auto& all = ward.getObjects();
    return static_cast<std::size_t>(std::find(all.begin(), all.end(), object) - all.begin());
}

// Whether the player's feet stand on something drawn as furniture or a person: anything but
// an invisible wall, an item on the floor and the player itself.
bool onSomething(const PresentLocation& ward) {
    const Box feet = Box::of(*ward.getPlayer());
    for (const GameObject* object : ward.getObjects())
        if (object != ward.getPlayer() && object->getName() != Kind::Wall &&
            !dynamic_cast<const Item*>(object) && Box::of(*object).overlaps(feet))
            return true;
    return false;
}

bool clearOf(const PresentLocation& ward, const Box& feet) {
    for (const GameObject* object : ward.getObjects())
        if (object != ward.getPlayer() && Box::of(*object).overlaps(feet))
            return false;
    return true;
}

bool clearAt(const PresentLocation& ward, float x, float y) {
    return clearOf(ward, Box(x, y, Figure::Width, Figure::Height));
}

// The places of a 32-unit grid that the player can get to from where it starts: neighbours
// joined when the box sweeping from one to the other is clear.
std::vector<std::pair<float, float>> reachablePlaces(const PresentLocation& ward) {
    constexpr int Columns = 1280 / 32, Rows = 800 / 32;
    std::vector<bool> seen(Columns * Rows, false);
    std::vector<std::pair<int, int>> todo = {{640 / 32, 416 / 32}};
    std::vector<std::pair<float, float>> places;
    seen[todo[0].second * Columns + todo[0].first] = true;
    while (!todo.empty()) {
        auto [c, r] = todo.back();
        todo.pop_back();
        places.push_back({32.0f * c, 32.0f * r});
        const int moves[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& m : moves) {
            const int nc = c + m[0], nr = r + m[1];
            if (nc < 0 || nr < 0 || nc >= Columns || nr >= Rows || seen[nr * Columns + nc])
                continue;
            const float x = 32.0f * std::min(c, nc), y = 32.0f * std::min(r, nr);
            const Box sweep(x, y, Figure::Width + 32.0f * std::abs(m[0]),
                            Figure::Height + 32.0f * std::abs(m[1]));
            if (!clearOf(ward, sweep))
                continue;
            seen[nr * Columns + nc] = true;
            todo.push_back({nc, nr});
        }
    }
    return places;
}

// The player alone takes steps, by the ward's own collision rule; everyone else stands where
// the ward put them.
void step(PresentLocation& ward, bool rounding) {
    PresentPlayer* player = ward.getPlayer();
    const Box before = Box::of(*player);
    player->move(&ward);
    Collisions::resolve(ward.getObjects(), indexOf(ward, player), before, rounding);
}

void hold(PresentPlayer& player, const GameKey (&keys)[2], bool held) {
    for (GameKey key : keys) {
        if (key == GameKey::Up)
            player.moveUp(held);
        if (key == GameKey::Right)
            player.moveRight(held);
        if (key == GameKey::Down)
            player.moveDown(held);
        if (key == GameKey::Left)
            player.moveLeft(held);
    }
}

} // namespace

// Every place of many seeded wards that the player can get to, a lane every 32 units: from each,
// some key walks the player half a body away within a second, and no step puts the player's feet on
// a bed, the desk, a fixture or a person.
TEST(WardLanes, NoPlaceHoldsThePlayerAndNoneStandsItOnTheFurniture) {
    std::vector<std::string> wedges, standings;
    int places = 0;
    for (int k = 1; k <= 12; ++k) {
        const int32_t seed = k * 1000003;
        Ward ward(seed);
        PresentPlayer& player = ward.player();
        for (auto [x, y] : reachablePlaces(*ward)) {
            {
                ++places;
                bool out = false;
                for (const auto& keys : Keys) {
                    player.setPosition(x, y);
                    player.releaseKeys();
                    hold(player, keys, true);
                    for (int frame = 0; frame < Second && !out; ++frame) {
                        step(*ward, true);
                        if (onSomething(*ward)) {
                            std::ostringstream where;
                            where << "seed " << seed << " from (" << x << ", " << y << ") at ("
                                  << player.getX() << ", " << player.getY() << ")";
                            standings.push_back(where.str());
                        }
                        out = std::hypot(player.getX() - x, player.getY() - y) >= WalkedOut;
                    }
                    if (out)
                        break;
                }
                player.releaseKeys();
                if (!out) {
                    std::ostringstream where;
                    where << "seed " << seed << " at (" << x << ", " << y << ")";
                    wedges.push_back(where.str());
                }
            }
        }
    }
    EXPECT_GT(places, 1000);
    for (const std::string& wedge : wedges)
        ADD_FAILURE() << "held: " << wedge;
    for (const std::string& standing : standings)
        ADD_FAILURE() << "on the furniture: " << standing;
}

// How long Right alone takes the player across the ward, from the left wall to the coffee
// machine's side, lane by lane, with and without the easing round corners. Printed for the
// record; the easing may only let more lanes through.
TEST(WardLanes, CrossingTheWardByTheRightKey) {
    int across[2] = {0, 0};
    double frames[2] = {0, 0};
    int lanes = 0;
    for (int k = 1; k <= 4; ++k) {
        const int32_t seed = k * 1000003;
        for (float y = 166; y + Figure::Height <= 800; y += 16) {
            bool counted = false;
            for (int rounding = 0; rounding < 2; ++rounding) {
                Ward ward(seed);
                PresentPlayer& player = ward.player();
                if (!clearAt(*ward, 141, y))
                    break;
                if (!counted) {
                    ++lanes;
                    counted = true;
                }
                player.setPosition(141, y);
                player.moveRight(true);
                int frame = 0;
                for (; frame < 30 * Second && player.getX() < 1040; ++frame)
                    step(*ward, rounding == 1);
                if (player.getX() >= 1040) {
                    ++across[rounding];
                    frames[rounding] += frame;
                }
            }
        }
    }
    EXPECT_GE(across[1], across[0]);
    for (int rounding = 0; rounding < 2; ++rounding)
        std::cout << (rounding ? "Eased round corners: " : "Stopping dead at corners: ")
                  << across[rounding] << " of " << lanes << " lanes across in "
                  << (across[rounding] ? frames[rounding] / across[rounding] / Second : 0.0)
                  << " s on average\n";
}
