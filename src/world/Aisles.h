#pragma once

#include "world/Box.h"
#include "world/Direction.h"

#include <vector>

class GameObject;

// The way across a place's floor for someone who walks by aiming: the floor is cut into Cell-unit
// squares, a square is open when the walker's box standing there clears everything that stays
// put (fixtures, walls, beds, items on the floor), the patients and, where that leaves a way,
// anyone within Near units of the walker; a breadth-first search from the target finds the way
// round them. Walking straight at a target leads into the pockets between beds; this leads out
// of them. A way narrower than a square more than the walker is missed.
class Aisles {
  public:
    static constexpr float Cell = 4.0f;
    static constexpr float Near = 96.0f;
    // A target that stands inside something (a patient on the spot, the machine one fetches
    // from) is searched from as far as this many units round it.
    static constexpr float ReachInto = 96.0f;
    // The heading aims at the square this many units on along the way.
    static constexpr float LookAhead = 32.0f;

    // The direction for walker, one of objects, to take towards (targetX, targetY), both
    // top-left corners. False when the walker is already at the target, or no open way leads
    // there from where it stands: then it may as well walk straight at it.
    static bool heading(const std::vector<GameObject*>& objects, const GameObject& walker,
                        float targetX, float targetY, Direction::Value& direction);
    // The same towards the nearest open place whose top-left corner lies in goal (a box of
    // corners: where the walker's errand counts as done), or towards (targetX, targetY) when
    // goal holds no open place.
    static bool heading(const std::vector<GameObject*>& objects, const GameObject& walker,
                        const Box& goal, float targetX, float targetY, Direction::Value& direction);
};
