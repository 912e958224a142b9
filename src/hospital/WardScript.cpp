#include "hospital/WardScript.h"

#include "world/Authority.h"
#include "world/GameObject.h"
#include "world/Objectives.h"

namespace {

// Past this the player's feet have left the screen through the big doors.
constexpr float EscapeX = -84.0f;
// The doctor counts as inside the office for the trap right of this.
constexpr float OfficeTrapX = 1169.0f;
// A player in the big doorway when they shut is put just inside the ward.
constexpr float DoorwayLeft = -10.0f;
constexpr float DoorwayRight = 140.0f;

} // namespace

WardScript::WardScript(const std::vector<GameObject*>& objects,
                       const std::vector<Authority*>& watchers, GameObject& player)
    : objects(objects), watchers(watchers), player(player) {}

GameObject* WardScript::findFirst(const std::string& name) const {
    for (GameObject* object : objects)
        if (object->getName() == name)
            return object;
    return nullptr;
}

void WardScript::act(std::string& reply) {
    struct DoorEvent {
        const char* event;
        bool WardScript::*flag;
        bool value;
    };
    static const DoorEvent DoorEvents[] = {
        {"*CupboardDoorOpen", &WardScript::cupboardDoorOpen, true},
        {"*CupboardDoorClose", &WardScript::cupboardDoorOpen, false},
        {"*DoctorDoorOpen", &WardScript::doctorDoorOpen, true},
        {"*DoctorDoorClose", &WardScript::doctorDoorOpen, false},
        {"*BigDoorsOpen", &WardScript::bigDoorsOpen, true},
        {"*BigDoorsClose", &WardScript::bigDoorsOpen, false},
        {"*GrateTaped", &WardScript::grateTaped, true},
        {"*DoctorDoorBarred", &WardScript::doctorDoorBarred, true},
    };

    bool handled = false;
    for (const DoorEvent& door : DoorEvents) {
        if (reply == door.event) {
            this->*door.flag = door.value;
            handled = true;
            break;
        }
    }
    if (!handled && reply == "*TVOn") {
        switchTVOn();
        handled = true;
    }
    if (!handled && reply == "*Electrocute") {
        player.message("Kill");
        handled = true;
    }
    if (handled)
        reply.clear();

    // The office trap: sealed grate and barred door kill the doctor, but only inside the office.
    if (grateTaped && doctorDoorBarred) {
        for (GameObject* object : objects) {
            if (object->getName() == "Doctor" && object->getX() > OfficeTrapX) {
                object->message("Kill");
                break;
            }
        }
    }
}

void WardScript::switchTVOn() {
    for (GameObject* object : objects) {
        const std::string name = object->getName();
        if (name == "Socket")
            object->message("PlugIn");
        else if (name == "TwoNurses")
            object->message("TVOn");
        else if (name == "Doctor")
            doctorDoorOpen = object->message("TVOn") != "Dead";
        else if (name == "BigDoors")
            object->message("Open");
    }
    // The doctor comes out, unless the barred door holds the doctor in.
    if (doctorDoorOpen) {
        GameObject* door = findFirst("DoctorDoor");
        if (door && door->message("Open") == "Barred")
            doctorDoorOpen = false;
    }
    bigDoorsOpen = true;
}

std::string WardScript::message(const std::string& event) {
    if (event == "*DoctorDoorClose") {
        // The door toggles on "Interact": a door the player already shut must stay shut.
        const bool wasOpen = doctorDoorOpen;
        doctorDoorOpen = false;
        if (GameObject* door = findFirst("DoctorDoor")) {
            if (wasOpen)
                door->message("Interact");
            // Whoever stands in the doorway is put out of it, left of the shut door.
            const float doorX = door->getX();
            if (player.getX() + player.getWidth() >= doorX)
                player.setPosition(doorX - player.getWidth() - 1.0f, player.getY());
        }
    } else if (event == "*BigDoorsClose") {
        const bool wereOpen = bigDoorsOpen;
        bigDoorsOpen = false;
        GameObject* doors = findFirst("BigDoors");
        if (doors && wereOpen)
            doors->message("Interact");
        // Someone in the doorway is kept inside; someone already out stays out.
        const float x = player.getX();
        if (x > DoorwayLeft && x < DoorwayRight)
            player.setPosition(DoorwayRight, player.getY());
    } else if (event == "*GetCoffee") {
        GameObject* machine = findFirst("CoffeeMachine");
        if (machine && machine->message("GetCoffee") == "Poison")
            return "Poison";
    } else if (event == "*TVOff") {
        for (GameObject* object : objects) {
            const std::string name = object->getName();
            if (name == "TwoNurses")
                object->message("TVOff");
            else if (name == "TV")
                object->message("SwitchOff");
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
    Objectives::getInstance().objectiveAchieved("Escape");
    for (Authority* watcher : watchers)
        watcher->message("UnAlert");
    return true;
}
