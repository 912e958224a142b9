#include "hospital/Nurse.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "hospital/PresentPlayer.h"
#include "platform/Random.h"
#include "world/Box.h"
#include "world/EmbeddedImage.h"
#include "world/Location.h"
#include "world/Objectives.h"
#include "world/Sidestep.h"
#include "world/WalkStrips.h"
#include "world/Words.h"

namespace {

constexpr float ChaseSpeed = 6.0f;
constexpr float CoffeeSpeed = 6.0f;
constexpr float WanderSpeed = 4.0f;
constexpr float MachineX = 1122.0f, MachineY = 441.0f;
constexpr int PoisonDelay = 30;

Direction::Value randomDirection() {
    // u * 8 * (7.999 / 8) rounds exactly as u * 7.999 did: the factor 8 is a power of two.
    return static_cast<Direction::Value>(
        Random::getGlobal().nextIndex(Direction::Count, 7.999f / Direction::Count));
}

bool atCoffeeMachine(float x, float y) {
    return x + 64.0f > 1090.0f && y + 69.0f > 410.0f && y < 560.0f;
}

// The corners that atCoffeeMachine takes, a unit inside.
constexpr Box AtCoffeeMachine(1090.0f - 64.0f + 1.0f, 410.0f - 69.0f + 1.0f, 1280.0f - 1027.0f,
                              560.0f - 342.0f);

} // namespace

Nurse::Nurse(float x, float y, PresentPlayer* player)
    : Watcher(x, y, 69.0f, Direction::North, player, Goal::KillNurse) {
    // Draw order: walking, phase length, direction.
    Random& random = Random::getGlobal();
    wandering = random.nextUnit() > 0.5f;
    wanderTimer = static_cast<int>(random.nextUnit() * 90.0f);
    direction = randomDirection();
}

Nurse::State Nurse::state() const {
    if (dead)
        return State::Dead;
    if (alerted)
        return State::Chasing;
    if (onTeaBreak)
        return State::FetchingCoffee;
    return wandering ? State::Wandering : State::Standing;
}

void Nurse::move(Location* location) {
    switch (state()) {
    case State::Chasing:
        chase(Box::of(*player));
        break;
    case State::FetchingCoffee:
        fetchCoffee(location);
        break;
    case State::Wandering:
        wander();
        break;
    case State::Standing:
    case State::Dead:
        break;
    }
    endMove();
    patrol();
    poisonWorks();
}

void Nurse::chase(const Box& playerBox) {
    const Direction::Value oldDirection = direction;
    sidestep();
    aim(playerBox.x, playerBox.y);
    turnWalk(walk, oldDirection);
    walkStep(ChaseSpeed);
    if (hasCaught(box(), playerBox)) {
        alerted = false;
        player->message(Word::Drug);
    }
}

void Nurse::fetchCoffee(Location* location) {
    const Direction::Value oldDirection = direction;
    sidestep();
    aim(MachineX, MachineY, &AtCoffeeMachine);
    turnWalk(walk, oldDirection);
    walkStep(CoffeeSpeed);
    if (!atCoffeeMachine(x, y))
        return;
    sidestep();
    onTeaBreak = false;
    poisonCountdown = PoisonDelay;
    if (location->message(Event::GetCoffee) == Word::Poison)
        poisoned = true;
}

void Nurse::wander() {
    const Direction::Value oldDirection = direction;
    sidestep();
    turnWalk(walk, oldDirection);
    walkStep(WanderSpeed);
}

void Nurse::poisonWorks() {
    if (poisonCountdown <= 0)
        return;
    --poisonCountdown;
    if (poisonCountdown <= 0 && poisoned)
        message(Word::Kill);
}

bool Nurse::sidestep() {
    return Sidestep::updateDirection(x, y, lastX, lastY, direction, turnDelay,
                                     alerted || onTeaBreak);
}

// Walking and standing phases alternate whatever else the nurse is doing.
void Nurse::patrol() {
    if (--wanderTimer > 0)
        return;
    if (wandering)
        walk[direction].stop();
    wandering = !wandering;
    wanderTimer = 60 + static_cast<int>(Random::getGlobal().nextUnit() * 60.0f);
    if (wandering) {
        direction = randomDirection();
        walk[direction].start();
    }
}

void Nurse::loadTextures(Drawer* drawer) {
    deadImage =
        loadLook(drawer, {Images::deadnurse_png, Images::deadnurse_pngSize}, WalkStrips::loadNurse);
}

void Nurse::draw(Drawer* drawer) {
    if (dead) {
        drawer->drawImage(deadImage, x, y);
        return;
    }
    drawWalking(drawer);
}

std::string Nurse::answer(const std::string& word) {
    if (word == Word::TeaBreak) {
        onTeaBreak = true;
        direction = Direction::getDirFromPoints(x, y, MachineX, MachineY);
        turnDelay = 0;
    }
    return std::string();
}
