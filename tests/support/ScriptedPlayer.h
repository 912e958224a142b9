#pragma once

#include "world/Box.h"
#include "world/Direction.h"

#include <SDL/SDL_keyboard.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

class GameObject;
class GamePlay;
class PresentLocation;

// A player made of code for whole-story tests. Fed the game once per frame (before the frame is
// drawn), it presses and releases the keys a person would: it walks the ward along paths around
// everything that blocks, picks items up with z, x or c, uses them on the fixtures and the staff,
// talks with space, and waits for the watchers to look away before it acts. It acts only while
// the hospital is the active place.
//
// When it first sees the ward it makes a plan from the items lying there: which item serves
// which deed (poisoning the coffee, the office trap, the records, the pair behind the big doors,
// the television), so as to reach as many of the wanted objectives as those items allow, and
// in what order (the poison before the tea break, the escape last of all).
class ScriptedPlayer {
  public:
    struct Options {
        // The objectives to go for; empty means all seven.
        std::set<std::string> wanted;
        // Waits (a while) until no watcher looks at it before pressing an action key.
        bool avoidWatchers = true;
        // Prints each task as it starts, ends or is given up.
        bool verbose = false;
    };

    ScriptedPlayer();
    explicit ScriptedPlayer(Options options);

    // One frame's worth of keys.
    void act(GamePlay& game);

    // Filled when the ward is first seen.
    bool hasPlanned() const { return planned; }
    // The objectives the ward's items allow among the wanted ones, in byte order.
    const std::vector<std::string>& getAim() const { return aim; }
    // One line per task, in order.
    std::vector<std::string> describePlan() const;
    // Tasks finished, and given up, so far (one line each, with the frame).
    const std::vector<std::string>& getLog() const { return log; }
    bool isFinished() const { return planned && current >= tasks.size(); }
    int getGivenUp() const { return givenUp; }

    // An item of the ward as the planner sees it: how many of that name lie there, and
    // whether in the locked cupboard.
    struct WardItem {
        std::string name;
        int copies;
        bool inCupboard;
    };

  private:
    enum class Kind { PickUp, Use, Records, KillPair, Escape };
    struct Task {
        Kind kind;
        std::string item;   // PickUp, Use, KillPair
        std::string target; // Use
        // The deed the task belongs to ("poison", "trap", ...): a deed's tasks go together when
        // one is put off.
        std::string job;
        bool fromCupboard = false; // a pickup of something that lies in the cupboard
        int failures = 0;          // times it was tried and did not take
        int blocked = 0;           // times no way to it was found
        int heldBefore = -1;
        std::string describe() const;
    };
    enum class Phase { Plan, Walk, Face, Ready, Check, Charge, WalkOut };
    struct Cell {
        float x, y;
    };
    // The ward as it stood when a path was planned.
    struct Snapshot {
        GameObject* object;
        Box box;
        std::string name;
        bool fixed, wall, hidden, item;
    };
    // Whether a player standing at (x, y) is where the task can be done, and facing which way.
    using Goal = std::function<bool(float x, float y, Direction::Value& facing)>;

    void plan(PresentLocation& ward);
    void addTasksFor(const std::vector<std::string>& deedItem,
                     const std::set<std::string>& inCupboard, const std::string& unlockItem,
                     bool wantEscape);
    // Puts off the rest of the current deed until after the next one, when nothing forbids
    // it: something blocks the way and may have moved on by then.
    bool deferJob(PresentLocation& ward);
    void runTask(GamePlay& game, PresentLocation& ward);
    bool taskDone(PresentLocation& ward, Task& task);
    bool taskHopeless(PresentLocation& ward, Task& task);
    void finishTask(const std::string& how);
    // Where to go for the current task and the key that acts there; false when there is
    // nothing to go to now.
    bool makeGoal(PresentLocation& ward, Task& task, Goal& goal, SDLKey& key);
    // A* over the grid of places to stand, from the player to the nearest goal.
    bool findPath(PresentLocation& ward, const Goal& goal, float margin);
    void walk(GamePlay& game, PresentLocation& ward);
    void fail(GamePlay& game, int waitFrames);
    // The reflex while carrying something that kills the pair: strike as soon as they are in
    // front.
    bool strikePair(GamePlay& game, PresentLocation& ward);

    void holdArrows(GamePlay& game, bool up, bool right, bool down, bool left);
    void press(GamePlay& game, SDLKey key);
    void releaseAll(GamePlay& game);

    // What the ward would do for a player standing at (x, y) facing that way: the object an
    // interaction or item use reaches, the item a pickup takes.
    GameObject* wouldTarget(PresentLocation& ward, float x, float y, Direction::Value facing) const;
    GameObject* wouldPickUp(PresentLocation& ward, float x, float y, Direction::Value facing) const;
    // The same on the snapshot, for planning.
    void takeSnapshot(PresentLocation& ward);
    GameObject* snapshotTarget(float x, float y, Direction::Value facing) const;
    const Snapshot* snapshotPickUp(float x, float y, Direction::Value facing) const;
    bool seenNow(PresentLocation& ward) const;
    // Whether a watcher looks at the way out through the big doors.
    bool doorwayWatched(PresentLocation& ward) const;
    bool anyoneChasing(PresentLocation& ward) const;
    bool doctorOnTheWay(PresentLocation& ward) const;
    int heldCount(PresentLocation& ward, const std::string& item) const;
    int freeSlot(PresentLocation& ward) const;
    int slotOf(PresentLocation& ward, const std::string& item) const;
    bool achieved(const std::string& objective) const;

    Options options;
    bool planned = false;
    std::vector<std::string> aim;
    std::vector<Task> tasks;
    std::size_t current = 0;
    std::vector<std::string> log;
    int givenUp = 0;
    int frame = 0;
    float teaBreakTime = -1.0f;
    GamePlay* lastGame = nullptr;

    Phase phase = Phase::Plan;
    std::vector<Snapshot> snapshot;
    std::vector<Cell> path;
    std::size_t pathIndex = 0;
    Direction::Value goalFacing = Direction::North;
    GameObject* goalObject = nullptr;
    std::string goalItem;
    float hintX = 0.0f, hintY = 0.0f, hintRadius = 200.0f;
    SDLKey actionKey = SDLK_SPACE;
    int waitFrames = 0;
    int phaseFrames = 0;
    int replanIn = 0;
    float inflation = 6.0f;
    float stuckX = 0.0f, stuckY = 0.0f;
    int stuckCheckIn = 0;
    int stuckCount = 0;
    int wiggleFrames = 0;
    int wiggleDir = 0;
    int seenWait = 0;
    bool clearToLeave = false;
    std::map<std::string, int> deferrals;

    bool heldUp = false, heldRight = false, heldDown = false, heldLeft = false;
    std::minstd_rand rng{12345};
};
