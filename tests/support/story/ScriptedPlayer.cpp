#include "ScriptedPlayer.h"

#include "WardView.h"

#include "app/GamePlay.h"
#include "audio/Music.h"
#include "hospital/PresentLocation.h"
#include "hospital/PresentPlayer.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

namespace {

constexpr int ReplanFrames = 24;
constexpr int StuckFrames = 20;
// How long to wait for the watchers to look away before acting all the same.
constexpr int MaxSeenWait = 120;
constexpr int MaxDoorwayWait = 400;
// The pair are left this long to come out at the player once the doors are open.
constexpr int ChargeFrames = 90;

} // namespace

ScriptedPlayer::ScriptedPlayer() : ScriptedPlayer(Options()) {}

ScriptedPlayer::ScriptedPlayer(Options options) : options(std::move(options)) {
    if (this->options.wanted.empty())
        this->options.wanted = TaskPlanner::everyObjective();
}

// ---- The frame ----------------------------------------------------------------------------

void ScriptedPlayer::act(GamePlay& game) {
    ++frame;
    lastGame = &game;
    PresentLocation& ward = game.getPresent();
    if (teaBreakTime < 0.0f) {
        teaBreakTime = 1e9f;
        for (const auto& cue : game.getMusic().getCues())
            if (cue.second == "TeaBreak") {
                teaBreakTime = cue.first;
                break;
            }
    }
    bool active = game.getActiveLocation() == &ward && ward.isActive();
    if (!active) {
        // Leaving the ward let go of the player's keys; so do we, and start afresh next time.
        keys.forget();
        phase = Phase::Plan;
        return;
    }
    if (!planner.hasPlanned())
        plan(ward);
    runTask(game, ward);
}

void ScriptedPlayer::plan(PresentLocation& ward) {
    planner.plan(ward, options.wanted);
    if (options.verbose) {
        std::cout << "ScriptedPlayer: aim";
        for (const std::string& name : planner.getAim())
            std::cout << " " << name;
        std::cout << "\n";
        for (const std::string& line : planner.describe())
            std::cout << "  " << line << "\n";
    }
}

void ScriptedPlayer::note(const std::string& line) {
    log.push_back("frame " + std::to_string(frame) + ": " + line);
    if (options.verbose)
        std::cout << "ScriptedPlayer: " << log.back() << std::endl;
}

void ScriptedPlayer::finishTask(const std::string& how) {
    PresentPlayer* player = lastGame->getPresent().getPlayer();
    note(planner.task().describe() + ": " + how + " at " +
         std::to_string(static_cast<int>(player->getX())) + "," +
         std::to_string(static_cast<int>(player->getY())));
    planner.next();
    phase = Phase::Plan;
    waitFrames = 0;
    inflation = 6.0f;
    stuckCount = 0;
    seenWait = 0;
}

// ---- Carrying out a task ------------------------------------------------------------------

void ScriptedPlayer::runTask(GamePlay& game, PresentLocation& ward) {
    if (planner.isFinished()) {
        keys.releaseAll(game);
        return;
    }
    Task& task = planner.task();
    if (task.heldBefore < 0)
        task.heldBefore = WardView(ward).heldCount(task.item);
    if (planner.isDone(ward, task)) {
        keys.releaseAll(game);
        finishTask("done");
        return;
    }
    if (planner.isHopeless(ward, task, game.getMusic().getSongTime() > teaBreakTime)) {
        keys.releaseAll(game);
        ++givenUp;
        finishTask("given up");
        return;
    }
    if (task.kind == Kind::KillPair && strikePair(game, ward))
        return;

    switch (phase) {
    case Phase::Plan:
        planWay(game, ward, task);
        return;
    case Phase::Walk:
        walk(game, ward);
        return;
    case Phase::Face:
        phase = Phase::Ready;
        if (ward.getPlayer()->getDirection() != route.facing) {
            // One frame of the arrows of that way turns the player; the step it takes is
            // within the goal's slack.
            keys.holdToward(game, route.facing);
            return;
        }
        actThere(game, ward, task);
        return;
    case Phase::Ready:
        actThere(game, ward, task);
        return;
    case Phase::Check:
        check(task);
        return;
    case Phase::Charge:
        keys.releaseAll(game);
        if (++phaseFrames > ChargeFrames)
            phase = Phase::Plan;
        return;
    case Phase::WalkOut:
        walkOut(game, ward, task);
        return;
    }
}

void ScriptedPlayer::planWay(GamePlay& game, PresentLocation& ward, Task& task) {
    if (waitFrames > 0) {
        --waitFrames;
        keys.releaseAll(game);
        return;
    }
    TaskPlanner::Target target;
    if (!planner.makeTarget(ward, task, paths, target)) {
        // Nothing to go to yet (the office door is open, the patients have not left).
        keys.releaseAll(game);
        waitFrames = 15;
        return;
    }
    goalObject = target.object;
    goalItem = target.item;
    actionKey = target.key;
    if (paths.find(ward, target.goal, target.hint, inflation, route) ||
        (inflation > 0.0f && paths.find(ward, target.goal, target.hint, 0.0f, route))) {
        pathIndex = 0;
        phase = Phase::Walk;
        bool moving = goalObject && !goalObject->isStatic();
        replanIn = moving ? ReplanFrames / 2 : ReplanFrames;
        stuckCheckIn = StuckFrames;
        PresentPlayer* player = ward.getPlayer();
        stuckX = player->getX();
        stuckY = player->getY();
        walk(game, ward);
    } else {
        fail(game, 20);
    }
}

void ScriptedPlayer::actThere(GamePlay& game, PresentLocation& ward, Task& task) {
    keys.releaseAll(game);
    PresentPlayer* player = ward.getPlayer();
    if (actionKey == SDLK_LEFT) {
        phase = Phase::WalkOut;
        phaseFrames = 0;
        stuckX = player->getX();
        return;
    }
    WardView view(ward);
    float x = player->getX(), y = player->getY();
    Direction::Value facing = player->getDirection();
    bool ready = task.kind == Kind::PickUp
                     ? view.wouldPickUp(x, y, facing) != nullptr &&
                           view.wouldPickUp(x, y, facing)->getName() == goalItem
                     : view.wouldTarget(x, y, facing) == goalObject;
    if (!ready) {
        if (options.verbose)
            std::cout << "ScriptedPlayer: frame " << frame << ": not in reach at " << x << "," << y
                      << " facing " << facing << std::endl;
        ++task.failures;
        phase = Phase::Plan;
        return;
    }
    if (actionKey == SDLK_SPACE && !ward.getText().empty()) {
        keys.press(game, SDLK_SPACE); // the first press only puts the line away
        return;
    }
    if (options.avoidWatchers && view.seenNow() && seenWait < MaxSeenWait) {
        ++seenWait;
        return;
    }
    seenWait = 0;
    keys.press(game, actionKey);
    phase = Phase::Check;
}

void ScriptedPlayer::check(Task& task) {
    // Not done, or the top of this frame would have moved on.
    if (task.kind == Kind::KillPair && actionKey == SDLK_SPACE) {
        phase = Phase::Charge; // the doors are open: the pair come out at the player
        phaseFrames = 0;
        return;
    }
    if (actionKey == SDLK_SPACE && task.kind == Kind::Escape) {
        phase = Phase::Plan;
        return;
    }
    ++task.failures;
    phase = Phase::Plan;
}

void ScriptedPlayer::walkOut(GamePlay& game, PresentLocation& ward, Task& task) {
    if (!task.clearToLeave) {
        // Near the doors the watchers look every frame, and one that catches the player there
        // looks again at once: wait until none is after the player or looks that way. (Not
        // while the doctor is on the way to switch the television off: then the pair come back
        // and shut the doors.)
        WardView view(ward);
        if (options.avoidWatchers && !view.doctorOnTheWay() &&
            (view.doorwayWatched() || view.anyoneChasing()) && seenWait < MaxDoorwayWait) {
            ++seenWait;
            keys.releaseAll(game);
            return;
        }
        seenWait = 0;
        task.clearToLeave = true;
        phase = Phase::Plan; // on to the far side of the doorway
        return;
    }
    keys.holdArrows(game, false, false, false, true);
    PresentPlayer* player = ward.getPlayer();
    if (++phaseFrames % StuckFrames == 0) {
        float expected = player->getSpeed() * StuckFrames * 0.3f;
        if (player->getX() > stuckX - expected) {
            ++task.failures;
            phase = Phase::Plan;
        }
        stuckX = player->getX();
    }
}

void ScriptedPlayer::fail(GamePlay& game, int frames) {
    if (options.verbose)
        std::cout << "ScriptedPlayer: frame " << frame << ": no way to "
                  << planner.task().describe() << std::endl;
    keys.releaseAll(game);
    waitFrames = frames;
    phase = Phase::Plan;
    if (++planner.task().blocked % 3 == 0) {
        std::string deferred = planner.deferJob(game.getPresent());
        if (!deferred.empty())
            note(deferred);
    }
}

bool ScriptedPlayer::strikePair(GamePlay& game, PresentLocation& ward) {
    WardView view(ward);
    int slot = view.slotOf(planner.task().item);
    if (slot < 0)
        return false;
    GameObject* pair = view.find("TwoNurses");
    if (!pair || pair->getWidth() <= 0.0f || ward.isHidden(*pair))
        return false;
    PresentPlayer* player = ward.getPlayer();
    if (view.wouldTarget(player->getX(), player->getY(), player->getDirection()) != pair)
        return false;
    keys.releaseAll(game);
    actionKey = KeyPresser::slotKey(slot);
    keys.press(game, actionKey);
    phase = Phase::Check;
    return true;
}

// ---- Walking ------------------------------------------------------------------------------

void ScriptedPlayer::walk(GamePlay& game, PresentLocation& ward) {
    PresentPlayer* player = ward.getPlayer();
    float px = player->getX(), py = player->getY();
    if (wiggleFrames > 0) {
        keys.holdToward(game, static_cast<Direction::Value>(wiggleDir));
        if (--wiggleFrames == 0)
            phase = Phase::Plan;
        return;
    }
    if (--stuckCheckIn <= 0) {
        stuckCheckIn = StuckFrames;
        bool stuck = WardView::chebyshev(px, py, stuckX, stuckY) < 3.0f;
        stuckX = px;
        stuckY = py;
        if (stuck) {
            // Something in the way: give moving things a wider berth, and after a second time
            // shake loose in a random direction.
            inflation = std::min(inflation + 6.0f, 18.0f);
            if (++stuckCount >= 2) {
                stuckCount = 0;
                wiggleFrames = 12;
                wiggleDir = static_cast<int>(rng() % Direction::Count);
            } else {
                phase = Phase::Plan;
            }
            return;
        }
        stuckCount = 0;
    }
    if (--replanIn <= 0) {
        phase = Phase::Plan; // things have moved; the keys stay as they are until then
        return;
    }
    const std::vector<WardPathFinder::Cell>& path = route.cells;
    while (pathIndex + 1 < path.size() &&
           WardView::chebyshev(px, py, path[pathIndex].x, path[pathIndex].y) < 2.5f)
        ++pathIndex;
    float band = std::max(0.3f, player->getSpeed() * 0.6f);
    if (path.empty()) {
        keys.releaseAll(game);
        phase = Phase::Face;
        return;
    }
    float dx = path[pathIndex].x - px, dy = path[pathIndex].y - py;
    if (pathIndex + 1 == path.size() && std::fabs(dx) <= band && std::fabs(dy) <= band) {
        keys.releaseAll(game);
        phase = Phase::Face;
        return;
    }
    keys.holdArrows(game, dy<-band, dx> band, dy > band, dx < -band);
}
