#include "world/Reach.h"

#include "world/GameObject.h"
#include "world/Words.h"

namespace {

// Each edge of the pickup box as constant + factor x the player's width (or height).
struct PickupShape {
    float x, xByWidth;
    float y, yByHeight;
    float width, widthByWidth;
    float height, heightByHeight;
};

constexpr PickupShape PickupShapes[Direction::Count] = {
    /* North     */ {-8, 0, -64, 0, 16, 1, 64, 0},
    /* NorthEast */ {0, 1, -96, 0, 96, 0, 96, 0},
    /* East      */ {0, 1, -8, 0, 64, 0, 16, 1},
    /* SouthEast */ {0, 1, 0, 1, 96, 0, 96, 0},
    /* South     */ {-8, 0, 0, 1, 16, 1, 64, 0},
    /* SouthWest */ {-96, 0, 0, 1, 96, 0, 96, 0},
    /* West      */ {-64, 0, -8, 0, 64, 0, 16, 1},
    /* NorthWest */ {-96, 0, -96, 0, 96, 0, 96, 0},
};

constexpr bool SearchesBackwards[Direction::Count] = {true,  true,  false, false,
                                                      false, false, false, true};

bool valid(Direction::Value facing) {
    return facing >= 0 && facing < Direction::Count;
}

} // namespace

Box Reach::getPickupBox(const Box& player, Direction::Value facing) {
    const PickupShape& s = PickupShapes[valid(facing) ? facing : Direction::North];
    return Box(
        player.x + s.x + s.xByWidth * player.width, player.y + s.y + s.yByHeight * player.height,
        s.width + s.widthByWidth * player.width, s.height + s.heightByHeight * player.height);
}

bool Reach::searchesBackwards(Direction::Value facing) {
    return valid(facing) && SearchesBackwards[facing];
}

GameObject* Reach::findTarget(const std::vector<GameObject*>& objects, const Box& pickupBox,
                              Direction::Value facing, const GameObject* player,
                              const std::function<bool(const GameObject*)>& isHidden) {
    bool backwards = searchesBackwards(facing);
    std::size_t n = objects.size();
    auto inReach = [&](const GameObject* object) {
        return object != player && object->getName() != Kind::Wall &&
               !(isHidden && isHidden(object)) && Box::of(*object).overlaps(pickupBox);
    };
    GameObject* found = nullptr;
    for (std::size_t k = 0; k < n && !found; ++k) {
        GameObject* object = objects[backwards ? n - 1 - k : k];
        if (inReach(object))
            found = object;
    }
    if (!found)
        return nullptr;
    // Something standing on what was found (the computer on the desk) is what the player
    // means, from whichever side the player reaches over.
    const Box under = Box::of(*found);
    for (GameObject* object : objects) {
        const Box box = Box::of(*object);
        if (object != found && inReach(object) && box.x >= under.x && box.y >= under.y &&
            box.x + box.width <= under.x + under.width &&
            box.y + box.height <= under.y + under.height)
            return object;
    }
    return found;
}
