#include "WardView.h"

#include "hospital/Doctor.h"
#include "hospital/Nurse.h"
#include "hospital/PresentLocation.h"
#include "hospital/PresentPlayer.h"
#include "hospital/TwoNurses.h"
#include "world/Authority.h"
#include "world/Item.h"
#include "world/Objectives.h"
#include "world/Reach.h"

#include <algorithm>
#include <cmath>

Box WardView::bodyAt(float x, float y) {
    return Box(x, y, PlayerWidth, PlayerHeight);
}

float WardView::chebyshev(float ax, float ay, float bx, float by) {
    return std::max(std::fabs(ax - bx), std::fabs(ay - by));
}

GameObject* WardView::find(const std::string& name) const {
    for (GameObject* object : ward.getObjects())
        if (object->getName() == name)
            return object;
    return nullptr;
}

GameObject* WardView::wouldTarget(float x, float y, Direction::Value facing) const {
    return Reach::findTarget(ward.getObjects(), Reach::getPickupBox(bodyAt(x, y), facing), facing,
                             ward.getPlayer(),
                             [this](const GameObject* object) { return ward.isHidden(*object); });
}

GameObject* WardView::wouldPickUp(float x, float y, Direction::Value facing) const {
    Box reach = Reach::getPickupBox(bodyAt(x, y), facing);
    const std::vector<GameObject*>& objects = ward.getObjects();
    for (std::size_t k = objects.size(); k-- > 0;) {
        Item* item = dynamic_cast<Item*>(objects[k]);
        if (item && !ward.isHidden(*item) && Box::of(*item).overlaps(reach))
            return item;
    }
    return nullptr;
}

bool WardView::lyingAbout(const std::string& item) const {
    for (GameObject* object : ward.getObjects())
        if (dynamic_cast<Item*>(object) && object->getName() == item && !ward.isHidden(*object))
            return true;
    return false;
}

bool WardView::watched(const Box& box) const {
    for (Authority* watcher : ward.getAuthorities()) {
        if (watcher->getWidth() <= 0.0f || ward.isHidden(*watcher, PresentLocation::View::Watcher))
            continue;
        if (PresentLocation::getSightBox(*watcher).overlaps(box))
            return true;
    }
    return false;
}

bool WardView::seenNow() const {
    return watched(Box::of(*ward.getPlayer()));
}

bool WardView::doorwayWatched() const {
    return watched(Box(-90.0f, 354.0f, 230.0f, 183.0f));
}

bool WardView::anyoneChasing() const {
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

bool WardView::doctorOnTheWay() const {
    for (Authority* watcher : ward.getAuthorities())
        if (auto* doctor = dynamic_cast<Doctor*>(watcher))
            if (!doctor->isDead() && doctor->isGoingToTV())
                return true;
    return false;
}

int WardView::heldCount(const std::string& item) const {
    int count = 0;
    for (int slot = 0; slot < 3; ++slot)
        if (Item* held = ward.getPlayer()->getItem(slot))
            count += held->getName() == item;
    return count;
}

int WardView::freeSlot() const {
    for (int slot = 0; slot < 3; ++slot)
        if (!ward.getPlayer()->getItem(slot))
            return slot;
    return -1;
}

int WardView::slotOf(const std::string& item) const {
    for (int slot = 0; slot < 3; ++slot)
        if (Item* held = ward.getPlayer()->getItem(slot))
            if (held->getName() == item)
                return slot;
    return -1;
}

bool WardView::achieved(const std::string& objective) {
    for (const std::string& name : Objectives::getInstance().getAchievedObjectives())
        if (name == objective)
            return true;
    return false;
}
