#pragma once

#include "world/Box.h"
#include "world/Direction.h"

#include <functional>
#include <vector>

class GameObject;

// What a player can reach: the pickup box in front of its feet and the object in it that an
// interaction or an item use is aimed at. The same in the hospital and in the future.
class Reach {
  public:
    // Facing along an axis: a band 64 deep in front of the feet, 8 wider on each side. Facing
    // diagonally: a 96 x 96 square touching the corner of the feet.
    static Box getPickupBox(const Box& player, Direction::Value facing);

    // Facing North, NorthEast or NorthWest the search runs from the last object to the first, so
    // that in the depth-sorted list the nearest object in front is met first either way.
    static bool searchesBackwards(Direction::Value facing);

    // The first object, in search order for facing, whose box overlaps pickupBox; objects named
    // "Wall", the player itself and those for which isHidden says true are skipped. When another
    // object in reach lies wholly inside the box of the one found (the computer on the desk),
    // that one is the target. Null when nothing is in reach.
    static GameObject* findTarget(const std::vector<GameObject*>& objects, const Box& pickupBox,
                                  Direction::Value facing, const GameObject* player,
                                  const std::function<bool(const GameObject*)>& isHidden = nullptr);
};
