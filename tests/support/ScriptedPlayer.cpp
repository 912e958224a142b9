#include "ScriptedPlayer.h"

#include "StoryDriver.h"

#include "app/GamePlay.h"
#include "audio/Music.h"
#include "hospital/Doctor.h"
#include "hospital/Nurse.h"
#include "hospital/PresentLocation.h"
#include "hospital/PresentPlayer.h"
#include "hospital/TwoNurses.h"
#include "world/Authority.h"
#include "world/Item.h"
#include "world/ItemFactory.h"
#include "world/Objectives.h"
#include "world/Reach.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <queue>
#include <utility>

namespace {

constexpr float PlayerWidth = 64.0f;
constexpr float PlayerHeight = 69.0f;

// The places a player's top-left corner can take, on a grid fine enough for the narrowest
// passages of the ward. Left of the screen is the corridor behind the big doors.
constexpr float CellSize = 4.0f;
constexpr float GridLeft = -96.0f;
constexpr float GridTop = 166.0f;
constexpr float GridRight = 1216.0f;
constexpr float GridBottom = 731.0f;
constexpr int GridWidth = static_cast<int>((GridRight - GridLeft) / CellSize) + 1;
constexpr int GridHeight = static_cast<int>((GridBottom - GridTop) / CellSize) + 1;

// A goal must hold a little way off in every direction: the sway, the tap that turns the
// player and the last step all move the player by a unit or two.
constexpr float Slack = 3.0f;
const float SlackOffsets[][2] = {{0, 0}, {Slack, 0}, {-Slack, 0}, {0, Slack}, {0, -Slack}};

// Axis facings first: they reach straight ahead and are the usual way to stand at a thing.
const Direction::Value FacingOrder[] = {
    Direction::East,      Direction::West,      Direction::North,     Direction::South,
    Direction::NorthEast, Direction::SouthEast, Direction::SouthWest, Direction::NorthWest};

constexpr int ReplanFrames = 24;
constexpr int StuckFrames = 20;
constexpr int MaxFailures = 14;
// Things in the way move on in time: patients drift, staff walk off. About half a visit.
constexpr int MaxBlocked = 40;
// How long to wait for the watchers to look away before acting all the same.
constexpr int MaxSeenWait = 120;
constexpr int MaxDoorwayWait = 400;
// The pair are left this long to come out at the player once the doors are open.
constexpr int ChargeFrames = 90;

// The deeds that items serve, by the interaction that does them.
enum Deed { Poison, Seal, Bar, KillPair, TV, LogIn, DeedCount };
struct DeedLine {
    const char* word;
    const char* target;
};
constexpr DeedLine DeedLines[DeedCount] = {
    {"Poison", "CoffeeMachine"}, {"Seal", "DoctorGrate"}, {"Bar", "DoctorDoor"},
    {"Kill", "TwoNurses"},       {"PlugIn", "TV"},        {"LogIn", "Computer"},
};
constexpr DeedLine UnlockLine = {"Unlock", "CupboardDoor"};

const char* const AllObjectives[] = {"Escape",       "KillDoctor",    "KillNurse1",
                                     "KillNurse2",   "KillTwoNurses", "PatientsEscape",
                                     "UpdateRecords"};

// What a set of deeds achieves: the poison kills both nurses at the tea break, the taped grate
// and the barred door kill the doctor, a dead pair (or the television, which draws them out
// and opens the doors) lets the player out, and with all three of the staff dead and the doors
// standing open the patients leave.
std::set<std::string> reachedBy(const bool deeds[DeedCount]) {
    std::set<std::string> reached;
    bool trap = deeds[Seal] && deeds[Bar];
    bool out = deeds[KillPair] || deeds[TV];
    if (deeds[Poison]) {
        reached.insert("KillNurse1");
        reached.insert("KillNurse2");
    }
    if (trap)
        reached.insert("KillDoctor");
    if (deeds[KillPair])
        reached.insert("KillTwoNurses");
    if (out)
        reached.insert("Escape");
    if (deeds[LogIn])
        reached.insert("UpdateRecords");
    if (deeds[Poison] && trap && out)
        reached.insert("PatientsEscape");
    return reached;
}

struct Choice {
    int deed[DeedCount];
    int unlock = -1;
    std::vector<std::string> reached;
};

// The assignment of items to deeds that reaches the most wanted objectives; of equals, the one
// with fewer deeds and without the cupboard. Each copy of an item serves one deed.
Choice choose(const std::vector<ScriptedPlayer::WardItem>& items,
              const std::set<std::string>& wanted) {
    std::multimap<std::string, Interaction> interactions;
    ItemFactory().getInteractions(interactions);
    auto serves = [&](const std::string& name, const DeedLine& line) {
        auto range = interactions.equal_range(name);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second.targetName == line.target)
                return it->second.messageWord == line.word; // the first for a target counts
        return false;
    };
    const int n = static_cast<int>(items.size());
    std::vector<std::vector<bool>> can(n, std::vector<bool>(DeedCount));
    std::vector<bool> unlocks(n);
    for (int i = 0; i < n; ++i) {
        for (int d = 0; d < DeedCount; ++d)
            can[i][d] = serves(items[i].name, DeedLines[d]);
        unlocks[i] = serves(items[i].name, UnlockLine);
    }

    Choice best;
    std::fill(std::begin(best.deed), std::end(best.deed), -1);
    int bestScore = -1, bestDeeds = 0;
    bool bestCupboard = false;
    std::vector<int> left(n);
    for (int i = 0; i < n; ++i)
        left[i] = items[i].copies;
    Choice trial;
    std::function<void(int)> search = [&](int d) {
        if (d == DeedCount) {
            bool deeds[DeedCount];
            int deedCount = 0;
            bool cupboard = false;
            for (int k = 0; k < DeedCount; ++k) {
                deeds[k] = trial.deed[k] >= 0;
                deedCount += deeds[k];
                cupboard = cupboard || (deeds[k] && items[trial.deed[k]].inCupboard);
            }
            trial.unlock = -1;
            if (cupboard) {
                for (int i = 0; i < n && trial.unlock < 0; ++i)
                    if (unlocks[i] && !items[i].inCupboard && left[i] > 0)
                        trial.unlock = i;
                if (trial.unlock < 0)
                    return; // what lies in the locked cupboard is out of reach
            }
            std::vector<std::string> reached;
            for (const std::string& name : reachedBy(deeds))
                if (wanted.count(name))
                    reached.push_back(name);
            int score = static_cast<int>(reached.size());
            bool better =
                score > bestScore ||
                (score == bestScore &&
                 (deedCount < bestDeeds || (deedCount == bestDeeds && bestCupboard && !cupboard)));
            if (better) {
                best = trial;
                best.reached = reached;
                bestScore = score;
                bestDeeds = deedCount;
                bestCupboard = cupboard;
            }
            return;
        }
        trial.deed[d] = -1;
        search(d + 1);
        for (int i = 0; i < n; ++i) {
            if (!can[i][d] || left[i] == 0)
                continue;
            --left[i];
            trial.deed[d] = i;
            search(d + 1);
            ++left[i];
        }
        trial.deed[d] = -1;
    };
    search(0);
    return best;
}

SDLKey slotKey(int slot) {
    return slot == 0 ? SDLK_z : slot == 1 ? SDLK_x : SDLK_c;
}

float chebyshev(float ax, float ay, float bx, float by) {
    return std::max(std::fabs(ax - bx), std::fabs(ay - by));
}

Box playerBoxAt(float x, float y) {
    return Box(x, y, PlayerWidth, PlayerHeight);
}

} // namespace

ScriptedPlayer::ScriptedPlayer() : ScriptedPlayer(Options()) {}

ScriptedPlayer::ScriptedPlayer(Options options) : options(std::move(options)) {
    if (this->options.wanted.empty())
        this->options.wanted.insert(std::begin(AllObjectives), std::end(AllObjectives));
}

std::string ScriptedPlayer::Task::describe() const {
    switch (kind) {
    case Kind::PickUp:
        return "pick up " + item;
    case Kind::Use:
        return "use " + item + " on " + target;
    case Kind::Records:
        return "update the records";
    case Kind::KillPair:
        return "open the big doors and kill the pair with " + item;
    case Kind::Escape:
        return "walk out through the big doors";
    }
    return "?";
}

std::vector<std::string> ScriptedPlayer::describePlan() const {
    std::vector<std::string> lines;
    for (const Task& task : tasks)
        lines.push_back(task.describe());
    return lines;
}

// ---- Planning -----------------------------------------------------------------------------

void ScriptedPlayer::plan(PresentLocation& ward) {
    std::vector<WardItem> items;
    for (GameObject* object : ward.getObjects()) {
        Item* item = dynamic_cast<Item*>(object);
        if (!item)
            continue;
        auto found = std::find_if(items.begin(), items.end(),
                                  [&](const WardItem& w) { return w.name == item->getName(); });
        if (found == items.end()) {
            items.push_back({item->getName(), 0, false});
            found = items.end() - 1;
        }
        ++found->copies;
        found->inCupboard = found->inCupboard || ward.isHidden(*item);
    }
    Choice choice = choose(items, options.wanted);
    aim = choice.reached;

    std::vector<std::string> deedItem(DeedCount);
    for (int d = 0; d < DeedCount; ++d)
        if (choice.deed[d] >= 0)
            deedItem[d] = items[choice.deed[d]].name;
    std::string unlockItem = choice.unlock >= 0 ? items[choice.unlock].name : std::string();
    std::set<std::string> inCupboard;
    for (const WardItem& item : items)
        if (item.inCupboard)
            inCupboard.insert(item.name);
    bool wantEscape = std::count(aim.begin(), aim.end(), "Escape") > 0;
    addTasksFor(deedItem, inCupboard, unlockItem, wantEscape);
    planned = true;
    if (options.verbose) {
        std::cout << "ScriptedPlayer: aim";
        for (const std::string& name : aim)
            std::cout << " " << name;
        std::cout << "\n";
        for (const std::string& line : describePlan())
            std::cout << "  " << line << "\n";
    }
}

void ScriptedPlayer::addTasksFor(const std::vector<std::string>& deedItem,
                                 const std::set<std::string>& inCupboard,
                                 const std::string& unlockItem, bool wantEscape) {
    std::string job;
    auto add = [&](Kind kind, const std::string& item, const std::string& target) {
        Task task{kind, item, target, job};
        task.fromCupboard = kind == Kind::PickUp && inCupboard.count(item) > 0;
        tasks.push_back(task);
    };
    auto pickUpAndUse = [&](int deed) {
        add(Kind::PickUp, deedItem[deed], "");
        add(Kind::Use, deedItem[deed], DeedLines[deed].target);
    };
    // The cupboard first, if what it holds is needed; then the poison, which must be in the
    // machine before the tea break; then the office trap while the doctor sits inside.
    if (!unlockItem.empty()) {
        job = "unlock";
        add(Kind::PickUp, unlockItem, "");
        add(Kind::Use, unlockItem, UnlockLine.target);
    }
    if (!deedItem[Poison].empty()) {
        job = "poison";
        pickUpAndUse(Poison);
    }
    if (!deedItem[Seal].empty() && !deedItem[Bar].empty()) {
        job = "trap";
        add(Kind::PickUp, deedItem[Seal], "");
        add(Kind::PickUp, deedItem[Bar], "");
        add(Kind::Use, deedItem[Seal], DeedLines[Seal].target);
        add(Kind::Use, deedItem[Bar], DeedLines[Bar].target);
    }
    if (!deedItem[LogIn].empty()) {
        job = "records";
        pickUpAndUse(LogIn);
        add(Kind::Records, "", "Computer");
    }
    if (!deedItem[KillPair].empty()) {
        job = "pair";
        add(Kind::PickUp, deedItem[KillPair], "");
        add(Kind::KillPair, deedItem[KillPair], "TwoNurses");
    } else if (!deedItem[TV].empty()) {
        // Once the doctor is dead nobody switches the television off, and the doors stay open.
        job = "tv";
        pickUpAndUse(TV);
    }
    // Last of all: once out, the player is out for good. The patients need no waiting for:
    // they leave at the start of a later visit if the staff are dead and the doors open.
    if (wantEscape) {
        job = "escape";
        add(Kind::Escape, "", "");
    }
}

bool ScriptedPlayer::deferJob(PresentLocation& ward) {
    const std::string job = tasks[current].job;
    std::size_t endA = current;
    while (endA < tasks.size() && tasks[endA].job == job)
        ++endA;
    if (endA >= tasks.size() || deferrals[job] >= 2)
        return false;
    const std::string next = tasks[endA].job;
    std::size_t endB = endA;
    int pickups = 0, free = 0;
    bool cupboard = false;
    for (; endB < tasks.size() && tasks[endB].job == next; ++endB) {
        pickups += tasks[endB].kind == Kind::PickUp;
        cupboard = cupboard || tasks[endB].fromCupboard;
    }
    for (int slot = 0; slot < 3; ++slot)
        free += ward.getPlayer()->getItem(slot) == nullptr;
    // The escape stays last, the cupboard is opened before anything is taken from it, the
    // television is switched on only once the doctor is dead, and the slots must hold it all.
    if (next == "escape" || (job == "unlock" && cupboard) || (job == "trap" && next == "tv") ||
        pickups > free)
        return false;
    std::rotate(tasks.begin() + static_cast<long>(current), tasks.begin() + static_cast<long>(endA),
                tasks.begin() + static_cast<long>(endB));
    ++deferrals[job];
    log.push_back("frame " + std::to_string(frame) + ": put off " + job + " until after " + next);
    if (options.verbose)
        std::cout << "ScriptedPlayer: " << log.back() << std::endl;
    phase = Phase::Plan;
    return true;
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
        heldUp = heldRight = heldDown = heldLeft = false;
        phase = Phase::Plan;
        return;
    }
    if (!planned)
        plan(ward);
    runTask(game, ward);
}

void ScriptedPlayer::finishTask(const std::string& how) {
    PresentPlayer* player = lastGame->getPresent().getPlayer();
    log.push_back("frame " + std::to_string(frame) + ": " + tasks[current].describe() + ": " + how +
                  " at " + std::to_string(static_cast<int>(player->getX())) + "," +
                  std::to_string(static_cast<int>(player->getY())));
    if (options.verbose)
        std::cout << "ScriptedPlayer: " << log.back() << std::endl;
    ++current;
    phase = Phase::Plan;
    waitFrames = 0;
    inflation = 6.0f;
    stuckCount = 0;
    seenWait = 0;
}

bool ScriptedPlayer::achieved(const std::string& objective) const {
    for (const std::string& name : Objectives::getInstance().getAchievedObjectives())
        if (name == objective)
            return true;
    return false;
}

bool ScriptedPlayer::taskDone(PresentLocation& ward, Task& task) {
    switch (task.kind) {
    case Kind::PickUp:
        return heldCount(ward, task.item) > task.heldBefore;
    case Kind::Use:
        return heldCount(ward, task.item) < task.heldBefore;
    case Kind::Records:
        return achieved("UpdateRecords");
    case Kind::KillPair:
        return achieved("KillTwoNurses");
    case Kind::Escape:
        return ward.hasEscaped();
    }
    return false;
}

bool ScriptedPlayer::taskHopeless(PresentLocation& ward, Task& task) {
    if (task.failures > MaxFailures || task.blocked > MaxBlocked)
        return true;
    auto lyingAbout = [&](const std::string& name) {
        for (GameObject* object : ward.getObjects())
            if (dynamic_cast<Item*>(object) && object->getName() == name && !ward.isHidden(*object))
                return true;
        return false;
    };
    float now = lastGame ? lastGame->getMusic().getSongTime() : 0.0f;
    switch (task.kind) {
    case Kind::PickUp:
        return freeSlot(ward) < 0 || !lyingAbout(task.item);
    case Kind::Use:
        if (task.target == "CoffeeMachine" && now > teaBreakTime)
            return true; // the nurses have had their tea
        return heldCount(ward, task.item) == 0;
    case Kind::KillPair:
        return heldCount(ward, task.item) == 0;
    default:
        return false;
    }
}

// ---- Carrying out a task ------------------------------------------------------------------

void ScriptedPlayer::runTask(GamePlay& game, PresentLocation& ward) {
    if (current >= tasks.size()) {
        releaseAll(game);
        return;
    }
    PresentPlayer* player = ward.getPlayer();
    Task& task = tasks[current];
    if (task.heldBefore < 0)
        task.heldBefore = heldCount(ward, task.item);
    if (taskDone(ward, task)) {
        releaseAll(game);
        finishTask("done");
        return;
    }
    if (taskHopeless(ward, task)) {
        releaseAll(game);
        ++givenUp;
        finishTask("given up");
        return;
    }
    if (task.kind == Kind::KillPair && strikePair(game, ward))
        return;

    switch (phase) {
    case Phase::Plan: {
        if (waitFrames > 0) {
            --waitFrames;
            releaseAll(game);
            return;
        }
        Goal goal;
        SDLKey key = SDLK_SPACE;
        if (!makeGoal(ward, task, goal, key)) {
            // Nothing to go to yet (the office door is open, the patients have not left).
            releaseAll(game);
            waitFrames = 15;
            return;
        }
        actionKey = key;
        if (findPath(ward, goal, inflation) || (inflation > 0.0f && findPath(ward, goal, 0.0f))) {
            phase = Phase::Walk;
            bool moving = goalObject && !goalObject->isStatic();
            replanIn = moving ? ReplanFrames / 2 : ReplanFrames;
            stuckCheckIn = StuckFrames;
            stuckX = player->getX();
            stuckY = player->getY();
            walk(game, ward);
        } else {
            fail(game, 20);
        }
        return;
    }
    case Phase::Walk:
        walk(game, ward);
        return;
    case Phase::Face:
        phase = Phase::Ready;
        if (player->getDirection() != goalFacing) {
            // One frame of the arrows of that way turns the player; the step it takes is
            // within the goal's slack.
            static const bool arrows[Direction::Count][4] = {
                {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 1, 0},
                {0, 0, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}};
            const bool* a = arrows[goalFacing];
            holdArrows(game, a[0], a[1], a[2], a[3]);
            return;
        }
        [[fallthrough]];
    case Phase::Ready: {
        releaseAll(game);
        if (actionKey == SDLK_LEFT) {
            phase = Phase::WalkOut;
            phaseFrames = 0;
            stuckX = player->getX();
            return;
        }
        float x = player->getX(), y = player->getY();
        Direction::Value facing = player->getDirection();
        bool ready = task.kind == Kind::PickUp
                         ? wouldPickUp(ward, x, y, facing) != nullptr &&
                               wouldPickUp(ward, x, y, facing)->getName() == goalItem
                         : wouldTarget(ward, x, y, facing) == goalObject;
        if (!ready) {
            if (options.verbose)
                std::cout << "ScriptedPlayer: frame " << frame << ": not in reach at " << x << ","
                          << y << " facing " << facing << std::endl;
            ++task.failures;
            phase = Phase::Plan;
            return;
        }
        if (actionKey == SDLK_SPACE && !ward.getText().empty()) {
            press(game, SDLK_SPACE); // the first press only puts the line away
            return;
        }
        if (options.avoidWatchers && seenNow(ward) && seenWait < MaxSeenWait) {
            ++seenWait;
            return;
        }
        seenWait = 0;
        press(game, actionKey);
        phase = Phase::Check;
        return;
    }
    case Phase::Check:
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
        return;
    case Phase::Charge:
        releaseAll(game);
        if (++phaseFrames > ChargeFrames)
            phase = Phase::Plan;
        return;
    case Phase::WalkOut: {
        if (!clearToLeave) {
            // Near the doors the watchers look every frame, and one that catches the player
            // there looks again at once: wait until none is after the player or looks that
            // way. (Not while the doctor is on the way to switch the television off: then the
            // pair come back and shut the doors.)
            if (options.avoidWatchers && !doctorOnTheWay(ward) &&
                (doorwayWatched(ward) || anyoneChasing(ward)) && seenWait < MaxDoorwayWait) {
                ++seenWait;
                releaseAll(game);
                return;
            }
            seenWait = 0;
            clearToLeave = true;
            phase = Phase::Plan; // on to the far side of the doorway
            return;
        }
        holdArrows(game, false, false, false, true);
        if (++phaseFrames % StuckFrames == 0) {
            float expected = player->getSpeed() * StuckFrames * 0.3f;
            if (player->getX() > stuckX - expected) {
                ++task.failures;
                phase = Phase::Plan;
            }
            stuckX = player->getX();
        }
        return;
    }
    }
}

bool ScriptedPlayer::makeGoal(PresentLocation& ward, Task& task, Goal& goal, SDLKey& key) {
    goalObject = nullptr;
    goalItem.clear();
    auto find = [&](const std::string& name) -> GameObject* {
        for (GameObject* object : ward.getObjects())
            if (object->getName() == name)
                return object;
        return nullptr;
    };
    using Accept = std::function<bool(float x, float y, Direction::Value facing)>;
    auto aimAt = [&](GameObject* target, Accept accept = nullptr) {
        if (!target || target->getWidth() <= 0.0f || ward.isHidden(*target))
            return false;
        goalObject = target;
        Box box = Box::of(*target);
        hintX = box.x + box.width / 2;
        hintY = box.y + box.height / 2;
        hintRadius = 200.0f + std::max(box.width, box.height) / 2;
        goal = [this, target, box, accept](float x, float y, Direction::Value& facing) {
            for (Direction::Value way : FacingOrder) {
                if (!Reach::getPickupBox(playerBoxAt(x, y), way).overlaps(box))
                    continue;
                if (accept && !accept(x, y, way))
                    continue;
                bool everywhere = true;
                for (const auto& offset : SlackOffsets)
                    if (snapshotTarget(x + offset[0], y + offset[1], way) != target) {
                        everywhere = false;
                        break;
                    }
                if (everywhere) {
                    facing = way;
                    return true;
                }
            }
            return false;
        };
        return true;
    };
    switch (task.kind) {
    case Kind::PickUp: {
        int slot = freeSlot(ward);
        if (slot < 0)
            return false;
        key = slotKey(slot);
        goalItem = task.item;
        // Head for the nearest one lying in view.
        PresentPlayer* player = ward.getPlayer();
        float best = 1e9f;
        for (GameObject* object : ward.getObjects()) {
            if (!dynamic_cast<Item*>(object) || object->getName() != task.item ||
                ward.isHidden(*object))
                continue;
            float d = chebyshev(object->getX(), object->getY(), player->getX(), player->getY());
            if (d < best) {
                best = d;
                hintX = object->getX() + object->getWidth() / 2;
                hintY = object->getY() + object->getHeight() / 2;
            }
        }
        if (best >= 1e9f)
            return false;
        hintRadius = 220.0f;
        std::string name = task.item;
        goal = [this, name](float x, float y, Direction::Value& facing) {
            for (Direction::Value way : FacingOrder) {
                bool everywhere = true;
                for (const auto& offset : SlackOffsets) {
                    const Snapshot* item = snapshotPickUp(x + offset[0], y + offset[1], way);
                    if (!item || item->name != name) {
                        everywhere = false;
                        break;
                    }
                }
                if (everywhere) {
                    facing = way;
                    return true;
                }
            }
            return false;
        };
        return true;
    }
    case Kind::Use: {
        // Barring works only on a shut door; the doctor shuts it on coming back.
        if (task.target == "DoctorDoor" && ward.isDoctorDoorOpen())
            return false;
        int slot = slotOf(ward, task.item);
        if (slot < 0)
            return false;
        key = slotKey(slot);
        return aimAt(find(task.target));
    }
    case Kind::Records:
        key = SDLK_SPACE;
        return aimAt(find("Computer"));
    case Kind::KillPair: {
        GameObject* pair = find("TwoNurses");
        if (pair && ward.isHidden(*pair)) {
            // Open the doors facing the pair, level with them: they come straight out at the
            // player, into the reach of the item.
            key = SDLK_SPACE;
            if (task.blocked >= 6) // someone stands there: open them from anywhere
                return aimAt(find("BigDoors"));
            float level = pair->getY();
            return aimAt(find("BigDoors"), [level](float, float y, Direction::Value facing) {
                return facing == Direction::West && std::fabs(y - level) <= 5.0f;
            });
        }
        int slot = slotOf(ward, task.item);
        if (slot < 0)
            return false;
        key = slotKey(slot);
        return aimAt(pair);
    }
    case Kind::Escape:
        if (!ward.areBigDoorsOpen()) {
            key = SDLK_SPACE;
            clearToLeave = false;
            return aimAt(find("BigDoors"));
        }
        // First to just inside the doorway, to wait there for the watchers to look away; then
        // out to the far side.
        key = SDLK_LEFT;
        hintRadius = 140.0f;
        if (!clearToLeave) {
            hintX = 180.0f;
            hintY = 445.0f;
            goal = [](float x, float y, Direction::Value& facing) {
                facing = Direction::West;
                return x >= 140.0f && x <= 156.0f && y >= 356.0f && y <= 466.0f;
            };
        } else {
            hintX = -56.0f;
            hintY = 445.0f;
            goal = [](float x, float y, Direction::Value& facing) {
                facing = Direction::West;
                return x <= -88.0f && y >= 326.0f && y <= 466.0f;
            };
        }
        return true;
    }
    return false;
}

void ScriptedPlayer::fail(GamePlay& game, int frames) {
    if (options.verbose)
        std::cout << "ScriptedPlayer: frame " << frame << ": no way to "
                  << tasks[current].describe() << std::endl;
    releaseAll(game);
    waitFrames = frames;
    phase = Phase::Plan;
    if (++tasks[current].blocked % 3 == 0)
        deferJob(game.getPresent());
}

bool ScriptedPlayer::strikePair(GamePlay& game, PresentLocation& ward) {
    Task& task = tasks[current];
    int slot = slotOf(ward, task.item);
    if (slot < 0)
        return false;
    GameObject* pair = nullptr;
    for (GameObject* object : ward.getObjects())
        if (object->getName() == "TwoNurses")
            pair = object;
    if (!pair || pair->getWidth() <= 0.0f || ward.isHidden(*pair))
        return false;
    PresentPlayer* player = ward.getPlayer();
    if (wouldTarget(ward, player->getX(), player->getY(), player->getDirection()) != pair)
        return false;
    releaseAll(game);
    actionKey = slotKey(slot);
    press(game, actionKey);
    phase = Phase::Check;
    return true;
}

// ---- Walking ------------------------------------------------------------------------------

void ScriptedPlayer::takeSnapshot(PresentLocation& ward) {
    snapshot.clear();
    for (GameObject* object : ward.getObjects()) {
        if (object == ward.getPlayer())
            continue;
        Snapshot entry;
        entry.object = object;
        entry.box = Box::of(*object);
        entry.name = object->getName();
        entry.fixed = object->isStatic();
        entry.wall = entry.name == "Wall";
        entry.hidden = ward.isHidden(*object);
        entry.item = dynamic_cast<Item*>(object) != nullptr;
        snapshot.push_back(entry);
    }
}

GameObject* ScriptedPlayer::snapshotTarget(float x, float y, Direction::Value facing) const {
    Box reach = Reach::getPickupBox(playerBoxAt(x, y), facing);
    bool backwards = Reach::searchesBackwards(facing);
    std::size_t n = snapshot.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Snapshot& entry = snapshot[backwards ? n - 1 - k : k];
        if (entry.wall || entry.hidden)
            continue;
        if (entry.box.overlaps(reach))
            return entry.object;
    }
    return nullptr;
}

const ScriptedPlayer::Snapshot* ScriptedPlayer::snapshotPickUp(float x, float y,
                                                               Direction::Value facing) const {
    Box reach = Reach::getPickupBox(playerBoxAt(x, y), facing);
    for (std::size_t k = snapshot.size(); k-- > 0;) {
        const Snapshot& entry = snapshot[k];
        if (entry.item && !entry.hidden && entry.box.overlaps(reach))
            return &entry;
    }
    return nullptr;
}

bool ScriptedPlayer::findPath(PresentLocation& ward, const Goal& goal, float margin) {
    takeSnapshot(ward);
    // Whatever moves is given a margin, so that paths keep clear of trembling patients and
    // walking staff.
    std::vector<Box> blocks;
    for (const Snapshot& entry : snapshot) {
        if (entry.box.width <= 0.0f || entry.box.height <= 0.0f)
            continue;
        Box box = entry.box;
        if (!entry.fixed) {
            box.x -= margin;
            box.y -= margin;
            box.width += 2 * margin;
            box.height += 2 * margin;
        }
        blocks.push_back(box);
    }
    const int cells = GridWidth * GridHeight;
    std::vector<uint8_t> state(cells, 0); // 0 not looked at, 1 free, 2 blocked
    std::vector<int> cost(cells, -1);
    std::vector<int> parent(cells, -1);
    std::vector<bool> closed(cells, false);
    auto cellX = [](int index) {
        return GridLeft + static_cast<float>(index % GridWidth) * CellSize;
    };
    auto cellY = [](int index) {
        return GridTop + static_cast<float>(index / GridWidth) * CellSize;
    };
    auto isFree = [&](int index) {
        if (state[index] == 0) {
            Box body = playerBoxAt(cellX(index), cellY(index));
            state[index] = 1;
            for (const Box& block : blocks)
                if (body.overlaps(block)) {
                    state[index] = 2;
                    break;
                }
        }
        return state[index] == 1;
    };
    auto distance = [&](int index) {
        return chebyshev(cellX(index) + PlayerWidth / 2, cellY(index) + PlayerHeight / 2, hintX,
                         hintY);
    };
    auto estimate = [&](int index) { return std::max(0.0f, distance(index) - 100.0f) / CellSize; };

    PresentPlayer* player = ward.getPlayer();
    int sx = std::clamp(static_cast<int>(std::lround((player->getX() - GridLeft) / CellSize)), 0,
                        GridWidth - 1);
    int sy = std::clamp(static_cast<int>(std::lround((player->getY() - GridTop) / CellSize)), 0,
                        GridHeight - 1);
    int start = sy * GridWidth + sx;
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    cost[start] = 0;
    open.push({estimate(start), start});
    while (!open.empty()) {
        int index = open.top().second;
        open.pop();
        if (closed[index])
            continue;
        closed[index] = true;
        Direction::Value facing = Direction::North;
        if (distance(index) < hintRadius && goal(cellX(index), cellY(index), facing)) {
            path.clear();
            for (int at = index; at != start; at = parent[at])
                path.push_back({cellX(at), cellY(at)});
            std::reverse(path.begin(), path.end());
            pathIndex = 0;
            goalFacing = facing;
            return true;
        }
        int cx = index % GridWidth, cy = index / GridWidth;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = cx + dx, ny = cy + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= GridWidth || ny >= GridHeight)
                    continue;
                int next = ny * GridWidth + nx;
                if (closed[next] || !isFree(next))
                    continue;
                // No cutting corners: a diagonal step needs both of its sides free.
                if (dx != 0 && dy != 0 &&
                    (!isFree(cy * GridWidth + nx) || !isFree(ny * GridWidth + cx)))
                    continue;
                int nextCost = cost[index] + 1; // diagonals are as quick as straight steps
                if (cost[next] < 0 || nextCost < cost[next]) {
                    cost[next] = nextCost;
                    parent[next] = index;
                    open.push({static_cast<float>(nextCost) + estimate(next), next});
                }
            }
        }
    }
    return false;
}

void ScriptedPlayer::walk(GamePlay& game, PresentLocation& ward) {
    PresentPlayer* player = ward.getPlayer();
    float px = player->getX(), py = player->getY();
    if (wiggleFrames > 0) {
        static const int steps[8][2] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                        {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
        const int* s = steps[wiggleDir];
        holdArrows(game, s[1]<0, s[0]> 0, s[1] > 0, s[0] < 0);
        if (--wiggleFrames == 0)
            phase = Phase::Plan;
        return;
    }
    if (--stuckCheckIn <= 0) {
        stuckCheckIn = StuckFrames;
        bool stuck = chebyshev(px, py, stuckX, stuckY) < 3.0f;
        stuckX = px;
        stuckY = py;
        if (stuck) {
            // Something in the way: give moving things a wider berth, and after a second time
            // shake loose in a random direction.
            inflation = std::min(inflation + 6.0f, 18.0f);
            if (++stuckCount >= 2) {
                stuckCount = 0;
                wiggleFrames = 12;
                wiggleDir = static_cast<int>(rng() % 8);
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
    while (pathIndex + 1 < path.size() &&
           chebyshev(px, py, path[pathIndex].x, path[pathIndex].y) < 2.5f)
        ++pathIndex;
    float band = std::max(0.3f, player->getSpeed() * 0.6f);
    if (path.empty()) {
        releaseAll(game);
        phase = Phase::Face;
        return;
    }
    float dx = path[pathIndex].x - px, dy = path[pathIndex].y - py;
    if (pathIndex + 1 == path.size() && std::fabs(dx) <= band && std::fabs(dy) <= band) {
        releaseAll(game);
        phase = Phase::Face;
        return;
    }
    holdArrows(game, dy<-band, dx> band, dy > band, dx < -band);
}

// ---- Keys and what the ward would do -------------------------------------------------------

void ScriptedPlayer::holdArrows(GamePlay& game, bool up, bool right, bool down, bool left) {
    auto set = [&](bool& held, bool wanted, SDLKey key) {
        if (held == wanted)
            return;
        held = wanted;
        if (wanted)
            game.keyDown(StoryDriver::key(key));
        else
            game.keyUp(StoryDriver::key(key));
    };
    set(heldUp, up, SDLK_UP);
    set(heldRight, right, SDLK_RIGHT);
    set(heldDown, down, SDLK_DOWN);
    set(heldLeft, left, SDLK_LEFT);
}

void ScriptedPlayer::releaseAll(GamePlay& game) {
    holdArrows(game, false, false, false, false);
}

void ScriptedPlayer::press(GamePlay& game, SDLKey key) {
    game.keyDown(StoryDriver::key(key));
    game.keyUp(StoryDriver::key(key));
}

GameObject* ScriptedPlayer::wouldTarget(PresentLocation& ward, float x, float y,
                                        Direction::Value facing) const {
    return Reach::findTarget(ward.getObjects(), Reach::getPickupBox(playerBoxAt(x, y), facing),
                             facing, ward.getPlayer(),
                             [&ward](const GameObject* object) { return ward.isHidden(*object); });
}

GameObject* ScriptedPlayer::wouldPickUp(PresentLocation& ward, float x, float y,
                                        Direction::Value facing) const {
    Box reach = Reach::getPickupBox(playerBoxAt(x, y), facing);
    const std::vector<GameObject*>& objects = ward.getObjects();
    for (std::size_t k = objects.size(); k-- > 0;) {
        Item* item = dynamic_cast<Item*>(objects[k]);
        if (item && !ward.isHidden(*item) && Box::of(*item).overlaps(reach))
            return item;
    }
    return nullptr;
}

bool ScriptedPlayer::doorwayWatched(PresentLocation& ward) const {
    const Box doorway(-90.0f, 354.0f, 230.0f, 183.0f);
    for (Authority* watcher : ward.getAuthorities()) {
        if (watcher->getWidth() <= 0.0f || ward.isHidden(*watcher, PresentLocation::View::Watcher))
            continue;
        if (PresentLocation::getSightBox(*watcher).overlaps(doorway))
            return true;
    }
    return false;
}

bool ScriptedPlayer::doctorOnTheWay(PresentLocation& ward) const {
    for (Authority* watcher : ward.getAuthorities())
        if (auto* doctor = dynamic_cast<Doctor*>(watcher))
            if (!doctor->isDead() && doctor->isGoingToTV())
                return true;
    return false;
}

bool ScriptedPlayer::anyoneChasing(PresentLocation& ward) const {
    for (Authority* watcher : ward.getAuthorities()) {
        if (watcher->getWidth() <= 0.0f)
            continue;
        if (auto* nurse = dynamic_cast<Nurse*>(watcher); nurse && nurse->isAlerted())
            return true;
        if (auto* doctor = dynamic_cast<Doctor*>(watcher); doctor && doctor->isAlerted())
            return true;
        if (auto* pair = dynamic_cast<TwoNurses*>(watcher); pair && pair->isAlerted())
            return true;
    }
    return false;
}

bool ScriptedPlayer::seenNow(PresentLocation& ward) const {
    Box body = Box::of(*ward.getPlayer());
    for (Authority* watcher : ward.getAuthorities()) {
        if (watcher->getWidth() <= 0.0f || ward.isHidden(*watcher, PresentLocation::View::Watcher))
            continue;
        if (PresentLocation::getSightBox(*watcher).overlaps(body))
            return true;
    }
    return false;
}

int ScriptedPlayer::heldCount(PresentLocation& ward, const std::string& item) const {
    int count = 0;
    for (int slot = 0; slot < 3; ++slot)
        if (Item* held = ward.getPlayer()->getItem(slot))
            count += held->getName() == item;
    return count;
}

int ScriptedPlayer::freeSlot(PresentLocation& ward) const {
    for (int slot = 0; slot < 3; ++slot)
        if (!ward.getPlayer()->getItem(slot))
            return slot;
    return -1;
}

int ScriptedPlayer::slotOf(PresentLocation& ward, const std::string& item) const {
    for (int slot = 0; slot < 3; ++slot)
        if (Item* held = ward.getPlayer()->getItem(slot))
            if (held->getName() == item)
                return slot;
    return -1;
}
