#pragma once

#include "KeyPresser.h"
#include "TaskPlanner.h"
#include "WardPathFinder.h"

#include "world/Direction.h"

#include <SDL/SDL_keyboard.h>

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
// When it first sees the ward it makes a plan from the items lying there (TaskPlanner), and
// then carries the plan out task by task: a way to where the task is done (WardPathFinder),
// walked with the arrows, turned to face the thing, and the action key (KeyPresser).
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
    using WardItem = TaskPlanner::WardItem;

    ScriptedPlayer();
    explicit ScriptedPlayer(Options options);

    // One frame's worth of keys.
    void act(GamePlay& game);

    // Filled when the ward is first seen.
    bool hasPlanned() const { return planner.hasPlanned(); }
    // The objectives the ward's items allow among the wanted ones, in byte order.
    const std::vector<std::string>& getAim() const { return planner.getAim(); }
    // One line per task, in order.
    std::vector<std::string> describePlan() const { return planner.describe(); }
    // Tasks finished, and given up, so far (one line each, with the frame).
    const std::vector<std::string>& getLog() const { return log; }
    bool isFinished() const { return planner.isFinished(); }
    int getGivenUp() const { return givenUp; }

  private:
    using Task = TaskPlanner::Task;
    using Kind = TaskPlanner::Kind;
    enum class Phase { Plan, Walk, Face, Ready, Check, Charge, WalkOut };

    void plan(PresentLocation& ward);
    void runTask(GamePlay& game, PresentLocation& ward);
    // The phases of a task: find a way to its goal, walk it, turn, act, see what came of it.
    void planWay(GamePlay& game, PresentLocation& ward, Task& task);
    void actThere(GamePlay& game, PresentLocation& ward, Task& task);
    void check(Task& task);
    void walkOut(GamePlay& game, PresentLocation& ward, Task& task);
    void finishTask(const std::string& how);
    void walk(GamePlay& game, PresentLocation& ward);
    void fail(GamePlay& game, int waitFrames);
    // The reflex while carrying something that kills the pair: strike as soon as they are in
    // front.
    bool strikePair(GamePlay& game, PresentLocation& ward);
    void note(const std::string& line);

    Options options;
    TaskPlanner planner;
    WardPathFinder paths;
    KeyPresser keys;

    std::vector<std::string> log;
    int givenUp = 0;
    int frame = 0;
    float teaBreakTime = -1.0f;
    GamePlay* lastGame = nullptr;

    Phase phase = Phase::Plan;
    WardPathFinder::Route route;
    std::size_t pathIndex = 0;
    GameObject* goalObject = nullptr;
    std::string goalItem;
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
    std::minstd_rand rng{12345};
};
