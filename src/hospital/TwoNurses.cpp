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
constexpr float TVX = 290.0f, TVY = 215.0f;
constexpr float SnapDistance = 3.0f;
constexpr float HomeX = 1.0f, HomeY = 328.0f;
constexpr float HomeLine = 19.0f;
// Each figure is drawn as a single nurse would be, with its own box 32 above and 64 below the
// pair's top.
constexpr float UpperAbove = 91.0f;
constexpr float LowerBelow = 5.0f;

} // namespace

TwoNurses::TwoNurses(float x, float y, PresentPlayer* player)
    : Watcher(x, y, 128.0f, Direction::East, player) {}

void TwoNurses::move(Location* location) {
    const Box playerBox = Box::of(*player);
    const Direction::Value oldDirection = direction;

    if (alerted && !dead) {
        steer(playerBox.x, playerBox.y);
        walkStep(ChaseSpeed);
        if (hasCaught(box(), playerBox)) {
            alerted = false;
            returning = true;
            player->message(Word::Drug);
        }
    } else if (watchingTV && x != TVX && y != TVY && !dead) {
        // Straight to the spot: no sidestep on this walk.
        direction = Direction::getDirFromPoints(x, y, TVX, TVY);
        walkStep(WalkSpeed);
        if (std::fabs(x - TVX) < SnapDistance && std::fabs(y - TVY) < SnapDistance) {
            x = TVX;
            y = TVY;
            direction = Direction::West;
        }
    } else if (returning && x > HomeLine && !dead) {
        steer(HomeX, HomeY);
        walkStep(WalkSpeed);
        if (x <= HomeLine) {
            location->message(Event::BigDoorsClose);
            returning = false;
            direction = Direction::East;
            x = HomeX;
        }
    }
    endMove();

    turnWalk(walk, oldDirection);
    turnWalk(walkLower, oldDirection);
}

void TwoNurses::loadTextures(Drawer* drawer) {
    loadExclaim(drawer);
    deadImage = EmbeddedImage::load(drawer, Images::deadnurse_png, Images::deadnurse_pngSize);
    WalkStrips::Handles strips;
    WalkStrips::loadNurse(drawer, strips);
    for (int d = 0; d < Direction::Count; ++d) {
        walk[d].setImage(strips[d]);
        walkLower[d].setImage(strips[d]);
    }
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

std::string TwoNurses::message(const std::string& word) {
    if (word == Word::Kill) {
        dead = true;
        Objectives::getInstance().objectiveAchieved(Goal::KillTwoNurses);
    } else if (word == Word::Alert) {
        if (!watchingTV) {
            alerted = true;
            turnDelay = 0;
        }
    } else if (word == Word::UnAlert) {
        alerted = false;
    } else if (word == Word::TVOn) {
        // The doors open for them whatever state they are in.
        alerted = false;
        watchingTV = true;
        return Event::BigDoorsOpen;
    } else if (word == Word::TVOff) {
        watchingTV = false;
        returning = true;
    }
    return std::string();
}
