#include "WardFixture.h"
#include "future/FutureLocation.h"
#include "future/FuturePlayer.h"
#include "hospital/Bed.h"
#include "hospital/Doctor.h"
#include "hospital/Nurse.h"
#include "hospital/TwoNurses.h"
#include "world/Collisions.h"
#include "world/GameKey.h"
#include "world/Item.h"
#include "world/Objectives.h"
#include "world/Reach.h"
#include "world/Words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <set>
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

// Whether something drawn as furniture or a person stands in the way of the player's feet:
// anything but an invisible wall, an item on the floor and the player itself. The beds are
// painted into the ward's background, not invisible.
template <class Place> bool onSomething(const Place& ward) {
    const Box feet = Box::of(*ward.getPlayer());
    for (const GameObject* object : ward.getObjects())
        if (object != ward.getPlayer() &&
            (object->getName() != Kind::Wall || dynamic_cast<const Bed*>(object)) &&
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

// The places of a grid (Spacing units apart) that the player can get to from where it starts:
// neighbours joined when the box sweeping from one to the other is clear.
template <class Place>
std::vector<std::pair<float, float>> reachablePlaces(const Place& ward, int startX, int startY,
                                                     int spacing = 32) {
    const int columns = 1280 / spacing, rows = 800 / spacing;
    const float step = static_cast<float>(spacing);
    std::vector<bool> seen(columns * rows, false);
    std::vector<std::pair<int, int>> todo = {{startX / spacing, startY / spacing}};
    std::vector<std::pair<float, float>> places;
    seen[todo[0].second * columns + todo[0].first] = true;
    while (!todo.empty()) {
        auto [c, r] = todo.back();
        todo.pop_back();
        places.push_back({step * c, step * r});
        const int moves[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& m : moves) {
            const int nc = c + m[0], nr = r + m[1];
            if (nc < 0 || nr < 0 || nc >= columns || nr >= rows || seen[nr * columns + nc])
                continue;
            const float x = step * std::min(c, nc), y = step * std::min(r, nr);
            const Box sweep(x, y, Figure::Width + step * std::abs(m[0]),
                            Figure::Height + step * std::abs(m[1]));
            if (!clearOf(ward, sweep))
                continue;
            seen[nr * columns + nc] = true;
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

// Walking straight into a bed's corner, a little of the body past its edge, eases round it (as
// into any corner), and the feet never go onto the bed; a body that meets it squarely stops.
// The bed is the free-standing one left of the middle, at (278, 396), 74 x 65.
TEST(WardLanes, WalkingIntoABedsCornerSlidesRoundIt) {
    constexpr float Left = 278, Top = 396, Right = 278 + 74, Bottom = 396 + 65;
    constexpr float W = Figure::Width, H = Figure::Height;
    struct Case {
        GameKey key;
        float x, y;
        bool past; // round the corner within a second, else held against the bed
        const char* what;
    } cases[] = {
        {GameKey::Right, Left - W - 2, Bottom - 10, true, "from the left, the front corner"},
        {GameKey::Right, Left - W - 2, Top + 10 - H, true, "from the left, the head corner"},
        {GameKey::Left, Right + 2, Bottom - 10, true, "from the right, the front corner"},
        {GameKey::Left, Right + 2, Top + 12 - H, true, "from the right, the head corner"},
        {GameKey::Down, Left + 10 - W, Top - H - 2, true, "from behind, the left corner"},
        {GameKey::Down, Right - 10, Top - H - 2, true, "from behind, the right corner"},
        {GameKey::Up, Left + 10 - W, Bottom + 2, true, "from the front, the left corner"},
        {GameKey::Up, Right - 15, Bottom + 2, true, "from the front, the right corner"},
        {GameKey::Right, Left - W - 2, Bottom - 30, false, "from the left, squarely"},
        {GameKey::Up, Left + 20, Bottom + 2, false, "from the front, squarely"},
    };
    const Box bed(Left, Top, Right - Left, Bottom - Top);
    for (const Case& c : cases) {
        Ward ward;
        parkPatients(*ward);
        parkNurses(*ward);
        PresentPlayer& player = ward.player();
        player.setPosition(c.x, c.y);
        ward->keyDown(c.key);
        // Twenty units on along the way it walks: past where the bed would stop it.
        auto beyond = [&] {
            const float along = c.key == GameKey::Right  ? player.getX() - c.x
                                : c.key == GameKey::Left ? c.x - player.getX()
                                : c.key == GameKey::Down ? player.getY() - c.y
                                                         : c.y - player.getY();
            return along >= 20;
        };
        for (int frame = 0; frame < Second && !beyond(); ++frame) {
            ward->move();
            ASSERT_FALSE(Box::of(player).overlaps(bed)) << c.what;
        }
        EXPECT_EQ(beyond(), c.past) << c.what;
    }
}

// Among the beds the player still gets within reach of everything it can act on, from some
// place of a 16-unit grid it can walk to (and, by the first test, walk out of), facing some way:
// every patient, with all the patients where they stand, and every fixture but the walls and
// every item in sight with the patients out of the way (they step aside when walked into). The
// nurses, who wander, are out of the way throughout.
TEST(WardLanes, EveryThingToActOnIsInReachOfSomePlaceThePlayerGetsTo) {
    std::vector<std::string> missed;
    for (int k = 1; k <= 12; ++k) {
        const int32_t seed = k * 1000003;
        for (bool patientsAway : {false, true}) {
            Ward ward(seed);
            for (Nurse* nurse : allOf<Nurse>(*ward))
                nurse->setPosition(3000, 3000);
            std::vector<const GameObject*> wanted;
            for (const GameObject* object : ward->getObjects())
                if (object != ward->getPlayer() && object->getName() != Kind::Wall &&
                    !dynamic_cast<const Authority*>(object) && !ward->isHidden(*object) &&
                    (object->getName() == Kind::Patient) != patientsAway)
                    wanted.push_back(object);
            if (patientsAway)
                parkPatients(*ward);
            const auto& objects = ward->getObjects();
            std::set<const GameObject*> reached;
            for (auto [x, y] : reachablePlaces(*ward, 640, 416, 16)) {
                for (int facing = 0; facing < Direction::Count; ++facing) {
                    const auto way = static_cast<Direction::Value>(facing);
                    const Box reach =
                        Reach::getPickupBox(Box(x, y, Figure::Width, Figure::Height), way);
                    if (GameObject* target = Reach::findTarget(
                            objects, reach, way, ward->getPlayer(),
                            [&](const GameObject* o) { return ward->isHidden(*o); }))
                        reached.insert(target);
                    for (const GameObject* object : objects)
                        if (dynamic_cast<const Item*>(object) && !ward->isHidden(*object) &&
                            Box::of(*object).overlaps(reach))
                            reached.insert(object);
                }
            }
            for (const GameObject* object : wanted)
                if (!reached.count(object))
                    missed.push_back(object->getName() + " at (" + std::to_string(object->getX()) +
                                     ", " + std::to_string(object->getY()) +
                                     ") in the ward of seed " + std::to_string(seed));
        }
    }
    for (const std::string& what : missed)
        ADD_FAILURE() << "out of reach: " << what;
}

// The rounds the story sends the staff on, walked among the beds, the patients and the items of
// many seeded wards: the television calls the doctor and the pair out and back, and the tea
// break sends both nurses to the machine. Each gets there in good time. The nurses wander where
// they like, into the office too, so the doctor's rounds are walked with the nurses out of play
// and the tea break in a ward of its own.
TEST(WardLanes, TheStaffWalkTheirRoundsAmongTheBeds) {
    struct Round {
        const char* what;
        int limit; // seconds
        std::function<bool(PresentLocation&)> done;
    };
    const Round rounds[] = {
        {"the doctor to the television", 10,
         [](PresentLocation& w) { return !firstOf<Doctor>(w)->isGoingToTV(); }},
        {"the doctor back to the office", 20,
         [](PresentLocation& w) {
             return !firstOf<Doctor>(w)->isReturning() && !w.isDoctorDoorOpen();
         }},
        {"the pair back behind the doors", 20,
         [](PresentLocation& w) { return !firstOf<TwoNurses>(w)->isWatchingTV(); }},
        {"both nurses to the coffee machine", 15,
         [](PresentLocation& w) {
             for (Nurse* nurse : allOf<Nurse>(w))
                 if (nurse->isOnTeaBreak())
                     return false;
             return true;
         }},
    };
    int worst[std::size(rounds)] = {};
    auto walk = [&](PresentLocation& ward, std::size_t r, int32_t seed) {
        int frames = 0;
        for (; !rounds[r].done(ward) && frames < rounds[r].limit * Second; ++frames) {
            ward.move();
            ward.settle();
        }
        worst[r] = std::max(worst[r], frames);
        if (rounds[r].done(ward))
            return;
        std::ostringstream where;
        for (const Authority* watcher : ward.getAuthorities())
            where << " " << watcher->getName() << " (" << watcher->getX() << ", " << watcher->getY()
                  << ")";
        ADD_FAILURE() << rounds[r].what << " in the ward of seed " << seed
                      << ", held:" << where.str();
    };
    for (int k = 1; k <= 12; ++k) {
        const int32_t seed = k * 1000003;
        {
            Ward ward(seed);
            for (Nurse* nurse : allOf<Nurse>(*ward))
                nurse->message(Word::Kill);
            PresentPlayer& player = ward.player();
            ASSERT_TRUE(take(*ward, "Cord", 1));
            standAt(player, 170, 330, Direction::North);
            ward->useItem(1);
            ASSERT_TRUE(firstOf<Doctor>(*ward)->isGoingToTV());
            // Out of everyone's way, where nobody looks.
            standAt(player, 150, 720, Direction::West);
            for (std::size_t r = 0; r < 3; ++r)
                walk(*ward, r, seed);
        }
        Ward ward(seed);
        standAt(ward.player(), 150, 720, Direction::West);
        ward->teaBreak();
        walk(*ward, 3, seed);
    }
    resetObjectives();
    for (std::size_t r = 0; r < std::size(rounds); ++r)
        std::cout << rounds[r].what << ": " << static_cast<double>(worst[r]) / Second
                  << " s at the most\n";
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
