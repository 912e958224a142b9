#include "WardFixture.h"
#include "future/FutureLocation.h"
#include "future/FuturePlayer.h"
#include "world/Collisions.h"
#include "world/GameKey.h"
#include "world/Item.h"
#include "world/Objectives.h"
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

template <class Place> std::size_t indexOf(const Place& ward, const GameObject* object) {
    const auto& all = ward.getObjects();
    return static_cast<std::size_t>(std::find(all.begin(), all.end(), object) - all.begin());
}

// Whether the player's feet stand on something drawn as furniture or a person: anything but
// an invisible wall, an item on the floor and the player itself.
template <class Place> bool onSomething(const Place& ward) {
    const Box feet = Box::of(*ward.getPlayer());
    for (const GameObject* object : ward.getObjects())
        if (object != ward.getPlayer() && object->getName() != Kind::Wall &&
            !dynamic_cast<const Item*>(object) && Box::of(*object).overlaps(feet))
            return true;
    return false;
}

template <class Place> bool clearOf(const Place& ward, const Box& feet) {
    for (const GameObject* object : ward.getObjects())
        if (object != ward.getPlayer() && Box::of(*object).overlaps(feet))
            return false;
    return true;
}

template <class Place> bool clearAt(const Place& ward, float x, float y) {
    return clearOf(ward, Box(x, y, Figure::Width, Figure::Height));
}

// The places of a 32-unit grid that the player can get to from where it starts: neighbours
// joined when the box sweeping from one to the other is clear.
template <class Place>
std::vector<std::pair<float, float>> reachablePlaces(const Place& ward, int startX, int startY) {
    constexpr int Columns = 1280 / 32, Rows = 800 / 32;
    std::vector<bool> seen(Columns * Rows, false);
    std::vector<std::pair<int, int>> todo = {{startX / 32, startY / 32}};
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
template <class Place> void step(Place& ward, bool rounding) {
    auto* player = ward.getPlayer();
    const Box before = Box::of(*player);
    player->move(&ward);
    Collisions::resolve(ward.getObjects(), indexOf(ward, player), before, rounding);
}

void hold(Walker& player, const GameKey (&keys)[2], bool held) {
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

// Walks the player out of every place of the grid it can get to from (startX, startY), adding
// a line for each place where no key takes it half a body away within a second and for each
// step that puts its feet on something; returns the number of places tried.
template <class Place>
int walkEveryLane(Place& ward, int startX, int startY, const std::string& what,
                  std::vector<std::string>& wedges, std::vector<std::string>& standings) {
    auto& player = *ward.getPlayer();
    int places = 0;
    for (auto [x, y] : reachablePlaces(ward, startX, startY)) {
        ++places;
        bool out = false;
        for (const auto& keys : Keys) {
            player.setPosition(x, y);
            player.releaseKeys();
            hold(player, keys, true);
            for (int frame = 0; frame < Second && !out; ++frame) {
                step(ward, true);
                if (onSomething(ward)) {
                    std::ostringstream where;
                    where << what << " from (" << x << ", " << y << ") at (" << player.getX()
                          << ", " << player.getY() << ")";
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
            where << what << " at (" << x << ", " << y << ")";
            wedges.push_back(where.str());
        }
    }
    return places;
}

} // namespace

// Every place of many seeded wards that the player can get to, a lane every 32 units: from
// each, some key walks the player half a body away within a second, and no step puts the
// player's feet on the desk, a fixture or a person.
TEST(WardLanes, NoPlaceHoldsThePlayerAndNoneStandsItOnTheFurniture) {
    std::vector<std::string> wedges, standings;
    int places = 0;
    for (int k = 1; k <= 12; ++k) {
        const int32_t seed = k * 1000003;
        Ward ward(seed);
        places += walkEveryLane(*ward, 640, 416, "ward of seed " + std::to_string(seed), wedges,
                                standings);
    }
    EXPECT_GT(places, 1000);
    for (const std::string& wedge : wedges)
        ADD_FAILURE() << "held: " << wedge;
    for (const std::string& standing : standings)
        ADD_FAILURE() << "on the furniture: " << standing;
}

// The same in the future, on the square as each visit stages it: the funeral, the blood, the
// soldiers, the blood again and the peaceful square.
TEST(WardLanes, NoPlaceOfTheFutureHoldsThePlayer) {
    DataFolder data;
    data.dir.makeDir("people");
    for (const char* name : {"Ann", "Bob", "Cal", "Dee", "Eve", "Fay"})
        data.dir.write(std::string("people/") + name + ".txt",
                       "First\n" + std::string(name) + "\n");
    std::vector<std::string> wedges, standings;
    int places = 0;
    for (int k = 1; k <= 6; ++k) {
        const int32_t seed = k * 1000003;
        Random::getGlobal().setCounter(seed);
        Objectives::getInstance() = Objectives();
        FutureLocation future;
        RecordingDrawer drawer;
        future.loadTextures(&drawer);
        future.setActive(true);
        for (int visit = 0; visit < 6; ++visit) {
            if (visit == 5)
                for (const char* goal : {"KillDoctor", "KillNurse1", "KillNurse2", "Escape"})
                    Objectives::getInstance().objectiveAchieved(goal);
            if (visit > 0) {
                future.setActive(false);
                future.setActive(true);
            }
            places += walkEveryLane(future, 608, 700,
                                    "future of seed " + std::to_string(seed) + ", visit " +
                                        std::to_string(visit),
                                    wedges, standings);
        }
    }
    Objectives::getInstance() = Objectives();
    EXPECT_GT(places, 1000);
    for (const std::string& wedge : wedges)
        ADD_FAILURE() << "held: " << wedge;
    for (const std::string& standing : standings)
        ADD_FAILURE() << "on someone: " << standing;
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
