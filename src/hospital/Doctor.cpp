#include "hospital/Doctor.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "drawing/LogicalScreen.h"
#include "hospital/PresentPlayer.h"
#include "world/Box.h"
#include "world/EmbeddedImage.h"
#include "world/Location.h"
#include "world/Objectives.h"
#include "world/WalkStrips.h"
#include "world/Words.h"

namespace {

constexpr int TVWaitFrames = 30;
constexpr float FastSpeed = 6.0f; // to the television and after the player
constexpr float SlowSpeed = 3.0f; // back to the office
constexpr float OfficeX = 1216.0f, OfficeY = 300.0f;
// At the set once left of and above this corner.
constexpr float AtTheSetX = 350.0f, AtTheSetY = 350.0f;

} // namespace

Doctor::Doctor(float x, float y, PresentPlayer* player)
    : Watcher(x, y, 69.0f, Direction::West, player, Goal::KillDoctor) {}

Doctor::State Doctor::state() const {
    if (dead)
        return State::Dead;
    if (goingToTV)
        return State::GoingToTV;
    if (alerted)
        return State::Chasing;
    return returning && x < OfficeX ? State::Returning : State::Waiting;
}

void Doctor::move(Location* location) {
    switch (state()) {
    case State::GoingToTV:
        goToTV(location);
        break;
    case State::Chasing:
        chase(Box::of(*player));
        break;
    case State::Returning:
        returnToOffice(location);
        break;
    case State::Waiting:
    case State::Dead:
        break;
    }
    endMove();
}

void Doctor::goToTV(Location* location) {
    if (tvWait > 0) {
        --tvWait;
        return;
    }
    const Direction::Value oldDirection = direction;
    // Any place near enough the set will do: its own spot may be taken.
    const Box atTheSet(0, 0, AtTheSetX, AtTheSetY);
    steer(TVSpotX, TVSpotY, true, &atTheSet);
    walkStep(FastSpeed);
    turnWalk(walk, oldDirection);
    if (x < AtTheSetX && y < AtTheSetY) {
        location->message(Event::TVOff);
        goingToTV = false;
        returning = true;
    }
}

void Doctor::chase(const Box& playerBox) {
    const Direction::Value oldDirection = direction;
    steer(playerBox.x, playerBox.y);
    turnWalk(walk, oldDirection);
    walkStep(FastSpeed);
    if (hasCaught(box(), playerBox)) {
        alerted = false;
        returning = true;
        player->message(Word::Drug);
        player->message(Word::Drug);
    }
}

void Doctor::returnToOffice(Location* location) {
    const Direction::Value oldDirection = direction;
    const Box inTheOffice(OfficeX, 0, LogicalScreen::Width - OfficeX, LogicalScreen::Height);
    steer(OfficeX, OfficeY, true, &inTheOffice);
    walkStep(SlowSpeed);
    turnWalk(walk, oldDirection);
    if (x >= OfficeX) {
        location->message(Event::DoctorDoorClose);
        returning = false;
        direction = Direction::West; // faces the ward; the walk is left as it is
    }
}

void Doctor::loadTextures(Drawer* drawer) {
    bloodImage =
        loadLook(drawer, {Images::blood2_png, Images::blood2_pngSize}, WalkStrips::loadDoctor);
}

void Doctor::draw(Drawer* drawer) {
    if (dead) {
        // Killed in the office, it lies in front of the desk.
        if (x > 1150.0f)
            drawer->drawImage(bloodImage, 1080.0f, 280.0f);
        else
            drawer->drawImage(bloodImage, x, y);
        return;
    }
    drawWalking(drawer);
}

void Doctor::alert() {
    Watcher::alert();
    walk[direction].start();
}

std::string Doctor::answer(const std::string& word) {
    if (word == Word::TVOn) {
        if (dead)
            return Word::Dead;
        tvWait = TVWaitFrames;
        goingToTV = true;
        alerted = false;
        turnDelay = 0;
    }
    return std::string();
}
