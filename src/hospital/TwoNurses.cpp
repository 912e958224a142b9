#include "hospital/TwoNurses.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "hospital/PresentPlayer.h"
#include "world/Box.h"
#include "world/EmbeddedImage.h"
#include "world/Location.h"
#include "world/Objectives.h"
#include "world/WalkStrips.h"
#include "world/Words.h"

#include <cmath>

namespace {

constexpr float ChaseSpeed = 6.0f;
constexpr float WalkSpeed = 3.0f; // to the television and back
constexpr float SnapDistance = 3.0f;
constexpr float HomeX = 1.0f, HomeY = 328.0f;
constexpr float HomeLine = 19.0f;
// Each figure is drawn as a single nurse would be, with its own box 32 above and 64 below the
// pair's top.
constexpr float UpperAbove = 91.0f;
// Both offsets come from lifting a sprite 59 above its box: 32 + 59 = 91 above, 64 - 59 = 5 below.
constexpr float LowerBelow = 5.0f;

} // namespace

TwoNurses::TwoNurses(float x, float y, PresentPlayer* player)
    : Watcher(x, y, 128.0f, Direction::East, player, Goal::KillTwoNurses) {}

TwoNurses::State TwoNurses::state() const {
    if (dead)
        return State::Dead;
    if (alerted)
        return State::Chasing;
    // Meant: "&&", not "||". A pair that reaches x 290 or y 215 on the way stops walking there,
    // even with the other coordinate short of the spot; the kept replays and the story's timing
    // of the television scene rely on where the pair ends up.
    if (watchingTV && x != TVSpotX && y != TVSpotY)
        return State::WalkingToTV;
    // Checked before watching: a TVOn that came while they were going back leaves returning
    // set, and on the spot they then step home and back onto the spot by turns until TVOff.
    if (returning && x > HomeLine)
        return State::GoingBack;
    return watchingTV ? State::WatchingTV : State::Waiting;
}

void TwoNurses::move(Location* location) {
    const Direction::Value oldDirection = direction;
    switch (state()) {
    case State::Chasing:
        chase(Box::of(*player));
        break;
    case State::WalkingToTV:
        walkToTV();
        break;
    case State::GoingBack:
        goBack(location);
        break;
    case State::WatchingTV:
    case State::Waiting:
    case State::Dead:
        break;
    }
    endMove();

    turnWalk(walk, oldDirection);
    turnWalk(walkLower, oldDirection);
}

void TwoNurses::chase(const Box& playerBox) {
    steer(playerBox.x, playerBox.y);
    walkStep(ChaseSpeed);
    if (hasCaught(box(), playerBox)) {
        alerted = false;
        returning = true;
        player->message(Word::Drug);
    }
}

void TwoNurses::walkToTV() {
    // Straight to the spot: no sidestep on this walk.
    direction = Direction::getDirFromPoints(x, y, TVSpotX, TVSpotY);
    walkStep(WalkSpeed);
    if (std::fabs(x - TVSpotX) < SnapDistance && std::fabs(y - TVSpotY) < SnapDistance) {
        x = TVSpotX;
        y = TVSpotY;
        direction = Direction::West;
    }
}

void TwoNurses::goBack(Location* location) {
    steer(HomeX, HomeY);
    walkStep(WalkSpeed);
    if (x <= HomeLine) {
        location->message(Event::BigDoorsClose);
        returning = false;
        direction = Direction::East;
        x = HomeX;
    }
}

void TwoNurses::loadTextures(Drawer* drawer) {
    deadImage =
        loadLook(drawer, {Images::deadnurse_png, Images::deadnurse_pngSize}, WalkStrips::loadNurse);
    for (int d = 0; d < Direction::Count; ++d)
        walkLower[d].setImage(walk[d].getImage());
}

void TwoNurses::draw(Drawer* drawer) {
    if (dead) {
        drawer->drawImage(deadImage, x, y - 32.0f);
        drawer->drawImage(deadImage, x, y + 64.0f);
        return;
    }
    walk[direction].draw(drawer, x, y - UpperAbove, true);
    walkLower[direction].draw(drawer, x, y + LowerBelow, true);
    drawExclaim(drawer);
}

void TwoNurses::alert() {
    if (!watchingTV)
        Watcher::alert();
}

std::string TwoNurses::answer(const std::string& word) {
    if (word == Word::TVOn) {
        // The doors open for them whatever state they are in. Meant: the ward drops this reply,
        // since it opens the big doors itself when the television comes on (also with the pair
        // dead); the answer says what the pair's coming out means, for whoever else asks.
        alerted = false;
        watchingTV = true;
        return Event::BigDoorsOpen;
    }
    if (word == Word::TVOff) {
        watchingTV = false;
        returning = true;
    }
    return std::string();
}
