#include "app/StateDigest.h"

#include "app/GamePlay.h"
#include "future/FutureLocation.h"
#include "future/FuturePlayer.h"
#include "future/Person.h"
#include "future/StaticImages.h"
#include "hospital/Doctor.h"
#include "hospital/Nurse.h"
#include "hospital/Patient.h"
#include "hospital/PresentLocation.h"
#include "hospital/PresentPlayer.h"
#include "hospital/TwoNurses.h"
#include "platform/Random.h"
#include "world/Item.h"
#include "world/Objectives.h"

#include <cstdio>

namespace {

// Nine significant digits give every float back exactly.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string flag(bool value) {
    return value ? "1" : "0";
}

std::string itemName(const Item* item) {
    return item ? item->getName() : "-";
}

// What an object is beyond its box: the figures' facings and moods, the items in flight.
std::string objectState(const GameObject* object) {
    if (auto* p = dynamic_cast<const PresentPlayer*>(object))
        return " facing " + std::to_string(p->getDirection()) + " drugged " +
               number(p->getDrugged()) + " dead " + flag(p->isDead()) + " holds " +
               itemName(p->getItemZ()) + " " + itemName(p->getItemX()) + " " +
               itemName(p->getItemC());
    if (auto* n = dynamic_cast<const Nurse*>(object))
        return " facing " + std::to_string(n->getDirection()) + " dead " + flag(n->isDead()) +
               " alerted " + flag(n->isAlerted()) + " tea " + flag(n->isOnTeaBreak()) +
               " poisoned " + flag(n->isPoisoned()) + " wandering " + flag(n->isWandering()) + " " +
               std::to_string(n->getWanderTimer());
    if (auto* d = dynamic_cast<const Doctor*>(object))
        return " facing " + std::to_string(d->getDirection()) + " dead " + flag(d->isDead()) +
               " alerted " + flag(d->isAlerted()) + " returning " + flag(d->isReturning()) +
               " tv " + flag(d->isGoingToTV());
    if (auto* t = dynamic_cast<const TwoNurses*>(object))
        return " facing " + std::to_string(t->getDirection()) + " dead " + flag(t->isDead()) +
               " alerted " + flag(t->isAlerted()) + " returning " + flag(t->isReturning()) +
               " tv " + flag(t->isWatchingTV());
    if (auto* p = dynamic_cast<const Patient*>(object))
        return " drug " + number(p->getDrugLevel()) + " image " +
               std::to_string(p->getImageIndex()) + " says " + p->getDialogueKey();
    if (auto* p = dynamic_cast<const Person*>(object))
        return " image " + std::to_string(p->getImageIndex()) + " says " + p->getDialogueKey();
    if (auto* f = dynamic_cast<const FuturePlayer*>(object))
        return " facing " + std::to_string(f->getDirection());
    if (auto* i = dynamic_cast<const Item*>(object))
        return " flight " + number(i->getFlight()) + " facing " + std::to_string(i->getDirection());
    return std::string();
}

std::string describe(const GameObject* object) {
    return object->getName() + " at " + number(object->getX()) + " " + number(object->getY()) +
           " size " + number(object->getWidth()) + " " + number(object->getHeight()) +
           objectState(object);
}

void addObjects(StateDigest& digest, const char* place, const std::vector<GameObject*>& objects) {
    digest.add(std::string(place) + " objects", std::to_string(objects.size()));
    for (std::size_t i = 0; i < objects.size(); ++i)
        digest.add(std::string(place) + " object " + std::to_string(i), describe(objects[i]));
}

} // namespace

void StateDigest::add(const std::string& label, const std::string& value) {
    entries.push_back({label, value});
}

StateDigest StateDigest::of(GamePlay& game) {
    StateDigest digest;
    PresentLocation& present = game.getPresent();
    FutureLocation& future = game.getFuture();

    digest.add("random counter", std::to_string(Random::getGlobal().getCounter()));
    digest.add("active place",
               std::string(game.getActiveLocation() == &present ? "hospital" : "future") +
                   " glitch " + std::to_string(game.getGlitchFramesLeft()) + " of " +
                   std::to_string(game.getGlitchLength()) + " ended " + flag(game.isSongEnded()));
    digest.add("envelope", std::to_string(game.getEnvelopeUnits()));

    std::string achieved;
    for (const std::string& name : Objectives::getInstance().getAchievedObjectives())
        achieved += name + " ";
    digest.add("objectives",
               achieved + "drugged " + number(Objectives::getInstance().getDruggedVal()));

    digest.add("hospital", "active " + flag(present.isActive()) + " visits " +
                               std::to_string(present.getVisitCount()) + " doors " +
                               flag(present.isCupboardDoorOpen()) +
                               flag(present.isDoctorDoorOpen()) + flag(present.areBigDoorsOpen()) +
                               " grate " + flag(present.isGrateTaped()) + " barred " +
                               flag(present.isDoctorDoorBarred()) + " escaped " +
                               flag(present.hasEscaped()));
    digest.add("hospital text", present.getText());

    std::string scenes;
    for (const std::string& scene : future.getScenes())
        scenes += " " + scene;
    const StaticImages* blood = future.getBloodstains();
    const StaticImages* flowers = future.getFlowers();
    digest.add("future", "active " + flag(future.isActive()) + " flowers " +
                             std::to_string(future.getFlowerVisits()) + " drugged " +
                             number(future.getDruggedVal()) + " placed " +
                             std::to_string(blood ? blood->getPlaced().size() : 0) + " " +
                             std::to_string(flowers ? flowers->getPlaced().size() : 0) + " scenes" +
                             scenes);
    digest.add("future text", future.getText());

    addObjects(digest, "hospital", present.getObjects());
    addObjects(digest, "future", future.getObjects());
    return digest;
}

uint32_t StateDigest::hash(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::vector<uint32_t> StateDigest::hashes() const {
    std::vector<uint32_t> result;
    result.reserve(entries.size());
    for (const Entry& entry : entries)
        result.push_back(hash(entry.value));
    return result;
}

namespace {

// A value as one line: a dialogue line may hold line ends.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

} // namespace

std::string StateDigest::differenceFrom(const std::vector<uint32_t>& recorded) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i >= recorded.size())
            return entries[i].label + " is new: " + oneLine(entries[i].value);
        if (hash(entries[i].value) != recorded[i])
            return entries[i].label + " differs, now " + oneLine(entries[i].value);
    }
    if (recorded.size() > entries.size())
        return "the recording has " + std::to_string(recorded.size() - entries.size()) +
               " more entries";
    return std::string();
}
