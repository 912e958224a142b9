#include "TaskPlanner.h"

#include "DeedChoice.h"
#include "KeyPresser.h"
#include "WardView.h"

#include "hospital/PresentLocation.h"
#include "hospital/PresentPlayer.h"
#include "world/Item.h"
#include "world/ItemFactory.h"
#include "world/Reach.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

namespace {

// A goal must hold a little way off in every direction: the sway, the tap that turns the
// player and the last step all move the player by a unit or two.
constexpr float Slack = 3.0f;
const float SlackOffsets[][2] = {{0, 0}, {Slack, 0}, {-Slack, 0}, {0, Slack}, {0, -Slack}};

// Axis facings first: they reach straight ahead and are the usual way to stand at a thing.
const Direction::Value FacingOrder[] = {
    Direction::East,      Direction::West,      Direction::North,     Direction::South,
    Direction::NorthEast, Direction::SouthEast, Direction::SouthWest, Direction::NorthWest};

// Whether the test holds at (x, y) and within the slack of it.
template <typename Test> bool withSlack(float x, float y, Test test) {
    for (const auto& offset : SlackOffsets)
        if (!test(x + offset[0], y + offset[1]))
            return false;
    return true;
}

// A goal met facing the first way, in that order, in which fits(x, y, way) holds.
template <typename Fits> WardPathFinder::Goal firstFacing(Fits fits) {
    return [fits](float x, float y, Direction::Value& facing) {
        for (Direction::Value way : FacingOrder)
            if (fits(x, y, way)) {
                facing = way;
                return true;
            }
        return false;
    };
}

constexpr int MaxFailures = 14;
// Things in the way move on in time: patients drift, staff walk off. About half a visit.
constexpr int MaxBlocked = 40;

const char* const AllObjectives[] = {"Escape",       "KillDoctor",    "KillNurse1",
                                     "KillNurse2",   "KillTwoNurses", "PatientsEscape",
                                     "UpdateRecords"};

} // namespace

std::set<std::string> TaskPlanner::everyObjective() {
    return std::set<std::string>(std::begin(AllObjectives), std::end(AllObjectives));
}

std::string TaskPlanner::Task::describe() const {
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

std::vector<std::string> TaskPlanner::describe() const {
    std::vector<std::string> lines;
    for (const Task& task : tasks)
        lines.push_back(task.describe());
    return lines;
}

void TaskPlanner::plan(PresentLocation& ward, const std::set<std::string>& wanted) {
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
    DeedChoice choice = DeedChoice::best(items, wanted);
    aim = choice.reached;

    std::vector<std::string> deedItem(DeedChoice::DeedCount);
    for (int d = 0; d < DeedChoice::DeedCount; ++d)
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
}

void TaskPlanner::addTasksFor(const std::vector<std::string>& deedItem,
                              const std::set<std::string>& inCupboard,
                              const std::string& unlockItem, bool wantEscape) {
    using Deed = DeedChoice;
    std::string job;
    auto add = [&](Kind kind, const std::string& item, const std::string& target) {
        Task task{kind, item, target, job};
        task.fromCupboard = kind == Kind::PickUp && inCupboard.count(item) > 0;
        tasks.push_back(task);
    };
    auto has = [&](int deed) { return !deedItem[deed].empty(); };
    auto pickUp = [&](int deed) { add(Kind::PickUp, deedItem[deed], ""); };
    auto use = [&](int deed) { add(Kind::Use, deedItem[deed], Deed::Lines[deed].target); };
    // The cupboard first, if what it holds is needed; then the poison, which must be in the
    // machine before the tea break; then the office trap while the doctor sits inside.
    if (!unlockItem.empty()) {
        job = "unlock";
        add(Kind::PickUp, unlockItem, "");
        add(Kind::Use, unlockItem, Deed::UnlockLine.target);
    }
    if (has(Deed::Poison)) {
        job = "poison";
        pickUp(Deed::Poison);
        use(Deed::Poison);
    }
    if (has(Deed::Seal) && has(Deed::Bar)) {
        job = "trap";
        pickUp(Deed::Seal);
        pickUp(Deed::Bar);
        use(Deed::Seal);
        use(Deed::Bar);
    }
    if (has(Deed::LogIn)) {
        job = "records";
        pickUp(Deed::LogIn);
        use(Deed::LogIn);
        add(Kind::Records, "", "Computer");
    }
    if (has(Deed::KillPair)) {
        job = "pair";
        pickUp(Deed::KillPair);
        add(Kind::KillPair, deedItem[Deed::KillPair], "TwoNurses");
    } else if (has(Deed::TV)) {
        // Once the doctor is dead nobody switches the television off, and the doors stay open.
        job = "tv";
        pickUp(Deed::TV);
        use(Deed::TV);
    }
    // Last of all: once out, the player is out for good. The patients need no waiting for:
    // they leave at the start of a later visit if the staff are dead and the doors open.
    if (wantEscape) {
        job = "escape";
        add(Kind::Escape, "", "");
    }
}

std::string TaskPlanner::deferJob(PresentLocation& ward) {
    const std::string job = tasks[current].job;
    std::size_t endA = current;
    while (endA < tasks.size() && tasks[endA].job == job)
        ++endA;
    if (endA >= tasks.size() || deferrals[job] >= 2)
        return std::string();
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
        return std::string();
    std::rotate(tasks.begin() + static_cast<long>(current), tasks.begin() + static_cast<long>(endA),
                tasks.begin() + static_cast<long>(endB));
    ++deferrals[job];
    return "put off " + job + " until after " + next;
}

bool TaskPlanner::isDone(PresentLocation& ward, const Task& task) const {
    WardView view(ward);
    switch (task.kind) {
    case Kind::PickUp:
        return view.heldCount(task.item) > task.heldBefore;
    case Kind::Use:
        return view.heldCount(task.item) < task.heldBefore;
    case Kind::Records:
        return WardView::achieved("UpdateRecords");
    case Kind::KillPair:
        return WardView::achieved("KillTwoNurses");
    case Kind::Escape:
        return ward.hasEscaped();
    }
    return false;
}

bool TaskPlanner::isHopeless(PresentLocation& ward, const Task& task, bool teaBreakOver) const {
    if (task.failures > MaxFailures || task.blocked > MaxBlocked)
        return true;
    WardView view(ward);
    switch (task.kind) {
    case Kind::PickUp:
        return view.freeSlot() < 0 || !view.lyingAbout(task.item);
    case Kind::Use:
        if (task.target == "CoffeeMachine" && teaBreakOver)
            return true; // the nurses have had their tea
        return view.heldCount(task.item) == 0;
    case Kind::KillPair:
        return view.heldCount(task.item) == 0;
    default:
        return false;
    }
}

bool TaskPlanner::makeTarget(PresentLocation& ward, Task& task, const WardPathFinder& paths,
                             Target& out) const {
    out = Target();
    WardView view(ward);
    WardPathFinder::Goal& goal = out.goal;
    WardPathFinder::Hint& hint = out.hint;
    SDLKey& key = out.key;
    using Accept = std::function<bool(float x, float y, Direction::Value facing)>;
    auto aimAt = [&](GameObject* target, Accept accept = nullptr) {
        if (!target || target->getWidth() <= 0.0f || ward.isHidden(*target))
            return false;
        out.object = target;
        Box box = Box::of(*target);
        hint.x = box.x + box.width / 2;
        hint.y = box.y + box.height / 2;
        hint.radius = 200.0f + std::max(box.width, box.height) / 2;
        goal = firstFacing(
            [finder = &paths, target, box, accept](float x, float y, Direction::Value way) {
                return Reach::getPickupBox(WardView::bodyAt(x, y), way).overlaps(box) &&
                       (!accept || accept(x, y, way)) && withSlack(x, y, [&](float sx, float sy) {
                           return finder->targetAt(sx, sy, way) == target;
                       });
            });
        return true;
    };
    switch (task.kind) {
    case Kind::PickUp: {
        int slot = view.freeSlot();
        if (slot < 0)
            return false;
        key = KeyPresser::slotKey(slot);
        out.item = task.item;
        // Head for the nearest one lying in view.
        PresentPlayer* player = ward.getPlayer();
        float best = 1e9f;
        for (GameObject* object : ward.getObjects()) {
            if (!dynamic_cast<Item*>(object) || object->getName() != task.item ||
                ward.isHidden(*object))
                continue;
            float d =
                WardView::chebyshev(object->getX(), object->getY(), player->getX(), player->getY());
            if (d < best) {
                best = d;
                hint.x = object->getX() + object->getWidth() / 2;
                hint.y = object->getY() + object->getHeight() / 2;
            }
        }
        if (best >= 1e9f)
            return false;
        hint.radius = 220.0f;
        std::string name = task.item;
        goal = firstFacing([finder = &paths, name](float x, float y, Direction::Value way) {
            return withSlack(x, y, [&](float sx, float sy) {
                const std::string* item = finder->pickUpAt(sx, sy, way);
                return item && *item == name;
            });
        });
        return true;
    }
    case Kind::Use: {
        // Barring works only on a shut door; the doctor shuts it on coming back.
        if (task.target == "DoctorDoor" && ward.isDoctorDoorOpen())
            return false;
        int slot = view.slotOf(task.item);
        if (slot < 0)
            return false;
        key = KeyPresser::slotKey(slot);
        return aimAt(view.find(task.target));
    }
    case Kind::Records:
        key = SDLK_SPACE;
        return aimAt(view.find("Computer"));
    case Kind::KillPair: {
        GameObject* pair = view.find("TwoNurses");
        if (pair && ward.isHidden(*pair)) {
            // Open the doors facing the pair, level with them: they come straight out at the
            // player, into the reach of the item.
            key = SDLK_SPACE;
            if (task.blocked >= 6) // someone stands there: open them from anywhere
                return aimAt(view.find("BigDoors"));
            float level = pair->getY();
            return aimAt(view.find("BigDoors"), [level](float, float y, Direction::Value facing) {
                return facing == Direction::West && std::fabs(y - level) <= 5.0f;
            });
        }
        int slot = view.slotOf(task.item);
        if (slot < 0)
            return false;
        key = KeyPresser::slotKey(slot);
        return aimAt(pair);
    }
    case Kind::Escape:
        if (!ward.areBigDoorsOpen()) {
            key = SDLK_SPACE;
            task.clearToLeave = false;
            return aimAt(view.find("BigDoors"));
        }
        // First to just inside the doorway, to wait there for the watchers to look away; then
        // out to the far side.
        key = SDLK_LEFT;
        hint.radius = 140.0f;
        if (!task.clearToLeave) {
            hint.x = 180.0f;
            hint.y = 445.0f;
            goal = [](float x, float y, Direction::Value& facing) {
                facing = Direction::West;
                return x >= 140.0f && x <= 156.0f && y >= 356.0f && y <= 466.0f;
            };
        } else {
            hint.x = -56.0f;
            hint.y = 445.0f;
            goal = [](float x, float y, Direction::Value& facing) {
                facing = Direction::West;
                return x <= -88.0f && y >= 326.0f && y <= 466.0f;
            };
        }
        return true;
    }
    return false;
}
