#pragma once

#include "world/Box.h"
#include "world/Direction.h"

#include <functional>
#include <string>
#include <vector>

class GameObject;
class PresentLocation;

// Finds the scripted player's way through the ward: A* over a grid of the places the player's
// top-left corner can take, around everything that blocks, from where the player stands to the
// nearest place where a goal holds. The ward is written down as it stands when a search starts;
// goals ask that record what a player standing somewhere would reach.
class WardPathFinder {
  public:
    // Whether a player standing at (x, y) is where the task can be done, and facing which way.
    using Goal = std::function<bool(float x, float y, Direction::Value& facing)>;
    // Where the goal is thought to lie: the search heads there and tries the goal only within
    // the radius.
    struct Hint {
        float x = 0.0f, y = 0.0f, radius = 200.0f;
    };
    struct Cell {
        float x, y;
    };
    // The places to pass through, the last one the goal's, and the way to face there.
    struct Route {
        std::vector<Cell> cells;
        Direction::Value facing = Direction::North;
    };

    // Whatever moves is kept margin units away. False, and the route untouched, when no place
    // within reach holds the goal.
    bool find(PresentLocation& ward, const Goal& goal, const Hint& hint, float margin,
              Route& route);

    // On the ward as written down by the last search: the object an interaction or item use
    // from (x, y) facing that way reaches, and the name of the item a pickup takes (null for
    // none).
    GameObject* targetAt(float x, float y, Direction::Value facing) const;
    const std::string* pickUpAt(float x, float y, Direction::Value facing) const;

  private:
    struct Entry {
        GameObject* object;
        Box box;
        std::string name;
        bool fixed, wall, hidden, item;
    };
    void takeSnapshot(PresentLocation& ward);

    std::vector<Entry> snapshot;
};
