#pragma once

#include "hospital/Watcher.h"
#include "world/Words.h"

// One of the two nurses on patrol. Left alone it walks a while in a random direction, then
// stands a while. Alerted, it chases the player and drugs them on contact; on the tea break it
// walks to the coffee machine, and a poisoned cup kills it a little later.
class Nurse : public Watcher {
  public:
    // What a frame's move does, judged in this order: a dead nurse does nothing; an alerted one
    // chases, one on the tea break walks to the coffee machine, and the patrol alternates
    // walking a random way with standing.
    enum class State { Dead, Chasing, FetchingCoffee, Wandering, Standing };

    // Draws three random values: whether it starts walking, its first phase length, its
    // direction.
    Nurse(float x, float y, PresentPlayer* player);

    // One frame of the state's walk; then the patrol timer and the poison run on, also for a
    // dead nurse.
    void move(Location* location) override;
    void loadTextures(Drawer* drawer) override;
    void draw(Drawer* drawer) override;
    std::string getName() const override { return Kind::Nurse; }

    State state() const;
    bool isOnTeaBreak() const { return onTeaBreak; }
    bool isPoisoned() const { return poisoned; }
    bool isWandering() const { return wandering; }
    int getWanderTimer() const { return wanderTimer; }
    bool isWalking() const { return walk[direction].isWalking(); }

  private:
    // TeaBreak sends it to the coffee machine. Every kill reports Goal::KillNurse.
    std::string answer(const std::string& word) override;
    // Sidesteps when pushed back; a sidestep is held only on an errand (chase or coffee).
    bool sidestep();
    void chase(const Box& playerBox);
    void fetchCoffee(Location* location);
    void wander();
    void patrol();
    void poisonWorks();

    unsigned deadImage = 0;
    bool onTeaBreak = false;
    int poisonCountdown = 0;
    bool poisoned = false;
    bool wandering;
    int wanderTimer;
};
