#include "hospital/WardScript.h"

#include "hospital/Watcher.h"
#include "world/Authority.h"
#include "world/GameObject.h"
#include "world/Happenings.h"
#include "world/ObjectList.h"
#include "world/Objectives.h"
#include "world/Words.h"

namespace {

// Past this the player's feet have left the screen through the big doors.
constexpr float EscapeX = -84.0f;
// The doctor counts as inside the office for the trap right of this.
constexpr float OfficeTrapX = 1169.0f;
// A player in the big doorway when they shut is put just inside the ward.
constexpr float DoorwayLeft = -10.0f;
constexpr float DoorwayRight = 140.0f;

} // namespace

WardScript::WardScript(const ObjectList& objects, const std::vector<Authority*>& watchers,
                       GameObject& player)
    : objects(objects), watchers(watchers), player(player) {}

void WardScript::act(std::string& reply) {
    struct DoorEvent {
        const char* event;
        bool WardScript::*flag;
        bool value;
    };
    static const DoorEvent DoorEvents[] = {
        {Event::CupboardDoorOpen, &WardScript::cupboardDoorOpen, true},
        {Event::CupboardDoorClose, &WardScript::cupboardDoorOpen, false},
        {Event::DoctorDoorOpen, &WardScript::doctorDoorOpen, true},
        {Event::DoctorDoorClose, &WardScript::doctorDoorOpen, false},
        {Event::BigDoorsOpen, &WardScript::bigDoorsOpen, true},
        {Event::BigDoorsClose, &WardScript::bigDoorsOpen, false},
        {Event::GrateTaped, &WardScript::grateTaped, true},
        {Event::DoctorDoorBarred, &WardScript::doctorDoorBarred, true},
    };

    Happenings& happenings = Happenings::getInstance();
    bool handled = false;
    for (const DoorEvent& door : DoorEvents) {
        if (reply == door.event) {
            const bool was = this->*door.flag;
            this->*door.flag = door.value;
            handled = true;
            if (door.flag == &WardScript::grateTaped ||
                door.flag == &WardScript::doctorDoorBarred) {
                if (!was)
                    tellOfficeTrap();
            } else if (door.value && !was) {
                happenings.sound(SoundEffect::DoorsOpen);
                if (door.flag == &WardScript::bigDoorsOpen)
                    happenings.caption(CaptionKey::BigDoorsOpen);
            }
            break;
        }
    }
    if (!handled && reply == Event::TVOn) {
        switchTVOn();
        handled = true;
    }
    if (!handled && reply == Event::Electrocute) {
        player.message(Word::Kill);
        handled = true;
    }
    if (handled)
        reply.clear();

    // The office trap: sealed grate and barred door kill the doctor, but only inside the office.
    if (grateTaped && doctorDoorBarred) {
        for (GameObject* object : objects.all()) {
            if (object->getName() == Kind::Doctor && object->getX() > OfficeTrapX) {
                object->message(Word::Kill);
                break;
            }
        }
    }
}

bool WardScript::doctorInOffice() const {
    for (GameObject* object : objects.all())
        if (object->getName() == Kind::Doctor && object->getX() > OfficeTrapX)
            return true;
    return false;
}

void WardScript::tellOfficeTrap() {
    Happenings& happenings = Happenings::getInstance();
    happenings.sound(SoundEffect::Done);
    if (!grateTaped)
        happenings.caption(CaptionKey::OfficeGrateOpen);
    else if (!doctorDoorBarred)
        happenings.caption(CaptionKey::OfficeDoorUnbarred);
    else
        happenings.caption(doctorInOffice() ? CaptionKey::OfficeSealed : CaptionKey::OfficeEmpty);
}

void WardScript::switchTVOn() {
    Happenings& happenings = Happenings::getInstance();
    happenings.sound(SoundEffect::TvOn);
    if (!bigDoorsOpen)
        happenings.sound(SoundEffect::DoorsOpen);
    happenings.caption(CaptionKey::TVOn);
    bool doctorAlive = false;
    for (GameObject* object : objects.all()) {
        const std::string name = object->getName();
        if (name == Kind::Socket) {
            object->message(Word::PlugIn);
            socketTaken = true;
        } else if (name == Kind::TwoNurses) {
            auto* pair = dynamic_cast<Watcher*>(object);
            if (pair && !pair->isDead())
                happenings.caption(CaptionKey::PairComesOut);
            object->message(Word::TVOn); // Meant: its BigDoorsOpen is dropped, see below
        } else if (name == Kind::Doctor) {
            doctorAlive = object->message(Word::TVOn) != Word::Dead;
            doctorDoorOpen = doctorAlive;
        } else if (name == Kind::BigDoors) {
            object->message(Word::Open);
        }
    }
    // The doctor comes out, unless the barred door holds the doctor in.
    if (doctorDoorOpen) {
        GameObject* door = objects.findFirst(Kind::DoctorDoor);
        if (door && door->message(Word::Open) == Word::Barred)
            doctorDoorOpen = false;
    }
    if (doctorAlive)
        happenings.caption(doctorDoorOpen ? CaptionKey::DoctorComesOut : CaptionKey::DoctorKnocks);
    // Meant: set here rather than from the pair's BigDoorsOpen reply, so that the doors count
    // as open also when the pair is dead or not in the ward.
    bigDoorsOpen = true;
}

std::string WardScript::message(const std::string& event) {
    if (event == Event::DoctorDoorClose) {
        // The door toggles on "Interact": a door the player already shut must stay shut.
        const bool wasOpen = doctorDoorOpen;
        doctorDoorOpen = false;
        if (GameObject* door = objects.findFirst(Kind::DoctorDoor)) {
            if (wasOpen)
                door->message(Word::Interact);
            // Whoever stands in the doorway is put out of it, left of the shut door.
            const float doorX = door->getX();
            if (player.getX() + player.getWidth() >= doorX)
                player.setPosition(doorX - player.getWidth() - 1.0f, player.getY());
        }
    } else if (event == Event::BigDoorsClose) {
        const bool wereOpen = bigDoorsOpen;
        bigDoorsOpen = false;
        GameObject* doors = objects.findFirst(Kind::BigDoors);
        if (doors && wereOpen)
            doors->message(Word::Interact);
        // Someone in the doorway is kept inside; someone already out stays out.
        const float x = player.getX();
        if (x > DoorwayLeft && x < DoorwayRight)
            player.setPosition(DoorwayRight, player.getY());
    } else if (event == Event::GetCoffee) {
        GameObject* machine = objects.findFirst(Kind::CoffeeMachine);
        if (machine && machine->message(Word::GetCoffee) == Word::Poison)
            return Word::Poison;
    } else if (event == Event::TVOff) {
        Happenings::getInstance().caption(CaptionKey::TVOff);
        for (GameObject* object : objects.all()) {
            const std::string name = object->getName();
            if (name == Kind::TwoNurses)
                object->message(Word::TVOff);
            else if (name == Kind::TV)
                object->message(Word::SwitchOff);
        }
    }
    return std::string();
}

bool WardScript::noticeEscape() {
    if (escaped)
        return true;
    if (player.getX() >= EscapeX)
        return false;
    escaped = true;
    Objectives::getInstance().objectiveAchieved(Goal::Escape);
    for (Authority* watcher : watchers)
        watcher->message(Word::UnAlert);
    return true;
}
