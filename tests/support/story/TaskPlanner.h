#pragma once

#include "DeedChoice.h"
#include "WardPathFinder.h"

#include <SDL/SDL_keyboard.h>

#include <map>
#include <set>
#include <string>
#include <vector>

class GameObject;
class PresentLocation;

// The scripted player's plan for the ward. From the items lying there it works out which item
// serves which deed (poisoning the coffee, the office trap, the records, the pair behind the
// big doors, the television), so as to reach as many of the wanted objectives as those items
// allow, and in what order (the poison before the tea break, the escape last of all). For the
// task at hand it says when it is done or hopeless, where to stand for it and which key acts
// there.
class TaskPlanner {
  public:
    using WardItem = DeedChoice::WardItem;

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
        // Escape: the watchers looked away while the player waited in the doorway.
        bool clearToLeave = false;
        std::string describe() const;
    };

    // Where to go for a task and the key that acts there.
    struct Target {
        WardPathFinder::Goal goal;
        WardPathFinder::Hint hint;
        SDLKey key = SDLK_SPACE;
        GameObject* object = nullptr; // what the key is to reach, if anything
        std::string item;             // what the key is to pick up, for a pickup
    };

    // All seven objectives.
    static std::set<std::string> everyObjective();

    void plan(PresentLocation& ward, const std::set<std::string>& wanted);
    bool hasPlanned() const { return planned; }
    // The objectives the ward's items allow among the wanted ones, in byte order.
    const std::vector<std::string>& getAim() const { return aim; }
    // One line per task, in order.
    std::vector<std::string> describe() const;
    bool isFinished() const { return planned && current >= tasks.size(); }
    // The task at hand; only while not finished.
    Task& task() { return tasks[current]; }
    void next() { ++current; }

    bool isDone(PresentLocation& ward, const Task& task) const;
    // Out of tries, or out of what the task needs; after the tea break the poison is too late.
    bool isHopeless(PresentLocation& ward, const Task& task, bool teaBreakOver) const;
    // Where to go for the task; false when there is nothing to go to now. The goals ask the
    // path finder's record of the ward.
    bool makeTarget(PresentLocation& ward, Task& task, const WardPathFinder& paths,
                    Target& target) const;
    // Puts off the rest of the current deed until after the next one, when nothing forbids
    // it: something blocks the way and may have moved on by then. The line for the log, or
    // empty when it stays.
    std::string deferJob(PresentLocation& ward);

  private:
    void addTasksFor(const std::vector<std::string>& deedItem,
                     const std::set<std::string>& inCupboard, const std::string& unlockItem,
                     bool wantEscape);

    bool planned = false;
    std::vector<std::string> aim;
    std::vector<Task> tasks;
    std::size_t current = 0;
    std::map<std::string, int> deferrals;
};
