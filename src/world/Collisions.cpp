#include "world/Collisions.h"

#include "world/GameObject.h"

#include <algorithm>

void Collisions::moveObjects(const std::vector<GameObject*>& objects, Location* location,
                             const GameObject* frozen) {
    // Indexed, with the length read afresh: a move may announce events that change the list.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject* object = objects[i];
        if (object->isStatic() || object == frozen)
            continue;
        Box before = Box::of(*object);
        object->move(location);
        if (i < objects.size() && objects[i] == object)
            resolve(objects, i, before);
    }
}

namespace {

// The area two boxes share; zero when they do not overlap.
float sharedArea(const Box& a, const Box& b) {
    float width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    float height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return width > 0 && height > 0 ? width * height : 0.0f;
}

// Whether an object may stand at box against obstacle. One that began the frame clear of the
// obstacle may not overlap it at all. One that began inside it (something was staged, placed or
// swung open on top of it) may take any step that shares no more of the obstacle than before:
// inside a bigger box every way is open until an edge comes out, so walking out always works,
// while a step deeper in is still refused.
bool allowed(const Box& box, const Box& before, const Box& obstacle) {
    if (!box.overlaps(obstacle))
        return true;
    if (!before.overlaps(obstacle))
        return false;
    return sharedArea(box, obstacle) <= sharedArea(before, obstacle);
}

} // namespace

void Collisions::resolve(const std::vector<GameObject*>& objects, std::size_t index,
                         const Box& before) {
    GameObject* moving = objects[index];
    float newX = moving->getX();
    float newY = moving->getY();
    for (std::size_t j = 0; j < objects.size(); ++j) {
        if (j == index)
            continue;
        Box obstacle = Box::of(*objects[j]);
        if (allowed(before.movedTo(newX, newY), before, obstacle))
            continue;
        // Undo the axis whose step ran into the obstacle; keeping the vertical step wins when
        // either alone would do.
        if (allowed(before.movedTo(before.x, newY), before, obstacle)) {
            newX = before.x;
        } else if (allowed(before.movedTo(newX, before.y), before, obstacle)) {
            newY = before.y;
        } else {
            newX = before.x;
            newY = before.y;
        }
        moving->setPosition(newX, newY);
    }
}
