#pragma once

#include "hospital/Watcher.h"
#include "world/Words.h"

// The two nurses behind the big doors, one above the other, who act as a single watcher. The
// television draws them out to stand in front of it until it is switched off; alerted, they
// chase the player together and drug them, then go back behind the doors.
class TwoNurses : public Watcher {
  public:
    // What a frame's move does, judged in this order: dead, they do nothing; alerted, they
    // chase; called by the television they walk to its spot and then watch; sent back, they walk
    // home behind the big doors, where they wait.
    enum class State { Dead, Chasing, WalkingToTV, GoingBack, WatchingTV, Waiting };

    TwoNurses(float x, float y, PresentPlayer* player);

    // One frame of the state's walk (announcing Event::BigDoorsClose on arrival home); then
    // both figures' walks follow the facing.
    void move(Location* location) override;
    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    std::string getName() const override { return Kind::TwoNurses; }

    State state() const;
    bool isReturning() const { return returning; }
    bool isWatchingTV() const { return watchingTV; }

  private:
    // Alert is ignored while they watch television.
    void alert() override;
    // TVOn (always answered Event::BigDoorsOpen) calls them to the television; TVOff sends them
    // back.
    std::string answer(const std::string& word) override;
    void chase(const Box& playerBox);
    void walkToTV();
    void goBack(Location* location);

    unsigned deadImage = 0;
    // The upper nurse walks on the watcher's own strips.
    WalkAnimation walkLower[Direction::Count];
    bool returning = false;
    bool watchingTV = false;
};
