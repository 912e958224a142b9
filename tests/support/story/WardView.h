#pragma once

#include "world/Box.h"
#include "world/Direction.h"

#include <string>

class GameObject;
class PresentLocation;

// The ward as the scripted player reads it: what the ward would do for a player standing
// somewhere, who is looking, and what the player carries.
class WardView {
  public:
    static constexpr float PlayerWidth = 64.0f;
    static constexpr float PlayerHeight = 69.0f;

    explicit WardView(PresentLocation& ward) : ward(ward) {}

    // The player's body with its top-left corner at (x, y).
    static Box bodyAt(float x, float y);
    static float chebyshev(float ax, float ay, float bx, float by);

    // The first object of that name, null for none.
    GameObject* find(const std::string& name) const;
    // What the ward would do for a player standing at (x, y) facing that way: the object an
    // interaction or item use reaches, the item a pickup takes.
    GameObject* wouldTarget(float x, float y, Direction::Value facing) const;
    GameObject* wouldPickUp(float x, float y, Direction::Value facing) const;
    // Whether an item of that name lies in view.
    bool lyingAbout(const std::string& item) const;

    // Whether a watcher looks at the player now.
    bool seenNow() const;
    // Whether a watcher looks at the way out through the big doors.
    bool doorwayWatched() const;
    bool anyoneChasing() const;
    bool doctorOnTheWay() const;

    int heldCount(const std::string& item) const;
    // The first empty slot, and the first holding that item; -1 for none.
    int freeSlot() const;
    int slotOf(const std::string& item) const;

    static bool achieved(const std::string& objective);

  private:
    // Whether a watcher in view looks at any of the box.
    bool watched(const Box& box) const;

    PresentLocation& ward;
};
