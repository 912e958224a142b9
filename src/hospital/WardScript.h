#pragma once

#include <string>
#include <vector>

class Authority;
class GameObject;
class ObjectList;

// The ward's story as a little state machine: which doors are open, whether the office grate is
// taped and its door barred, whether the player has got out. It acts on the event replies that
// objects give (Event::DoctorDoorOpen, Event::TVOn, ...) and on the watchers' announcements,
// working the objects of the ward it is given; the ward owns them and keeps the list up to date.
class WardScript {
  public:
    WardScript(const ObjectList& objects, const std::vector<Authority*>& watchers,
               GameObject& player);

    // Acts on an event reply and empties it, since an event is never shown; any other reply is
    // left to be shown as a line. Then springs the office trap when it is set.
    void act(std::string& reply);
    // The watchers' announcements: Event::DoctorDoorClose, BigDoorsClose, GetCoffee and TVOff.
    std::string message(const std::string& event);
    // True once the player's feet are past the big doors; the moment they get there counts the
    // escape and calms every watcher.
    bool noticeEscape();

    bool isCupboardDoorOpen() const { return cupboardDoorOpen; }
    bool isDoctorDoorOpen() const { return doctorDoorOpen; }
    bool areBigDoorsOpen() const { return bigDoorsOpen; }
    bool isGrateTaped() const { return grateTaped; }
    bool isDoctorDoorBarred() const { return doctorDoorBarred; }
    bool hasEscaped() const { return escaped; }
    // The television's plug is in the socket: poking it does nothing any more.
    bool isSocketTaken() const { return socketTaken; }

  private:
    void switchTVOn();
    // The office trap's captions, once one of its halves has just been set.
    void tellOfficeTrap();
    bool doctorInOffice() const;
    const ObjectList& objects;
    const std::vector<Authority*>& watchers;
    GameObject& player;
    bool cupboardDoorOpen = false;
    bool doctorDoorOpen = false;
    bool bigDoorsOpen = false;
    bool grateTaped = false;
    bool doctorDoorBarred = false;
    bool escaped = false;
    bool socketTaken = false;
};
