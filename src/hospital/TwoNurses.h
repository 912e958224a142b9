#pragma once

#include "hospital/Watcher.h"
#include "world/Words.h"

// The two nurses behind the big doors, one above the other, who act as a single watcher. The
// television draws them out to stand in front of it until it is switched off; alerted, they
// chase the player together and drug them, then go back behind the doors.
class TwoNurses : public Watcher {
  public:
    TwoNurses(float x, float y, PresentPlayer* player);

    // One frame: the chase, else the way to the television, else the way back behind the doors
    // (announcing "*BigDoorsClose" on arrival).
    void move(Location* location) override;
    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    std::string getName() const override { return Kind::TwoNurses; }
    // "Kill", "Alert" (ignored while watching television), "UnAlert", "TVOn" (always answered
    // with "*BigDoorsOpen") and "TVOff".
    std::string message(const std::string& word) override;

    bool isReturning() const { return returning; }
    bool isWatchingTV() const { return watchingTV; }

  private:
    unsigned deadImage = 0;
    // The upper nurse walks on the watcher's own strips.
    WalkAnimation walkLower[Direction::Count];
    bool returning = false;
    bool watchingTV = false;
};
