#include "world/Collisions.h"

#include "world/GameObject.h"

#include <algorithm>
#include <cmath>

void Collisions::moveObjects(const std::vector<GameObject*>& objects, Location* location,
                             const GameObject* frozen, const GameObject* rounding) {
    moveObjects(objects, location, frozen,
                [rounding](const GameObject& object) { return &object == rounding; });
}

void Collisions::moveObjects(const std::vector<GameObject*>& objects, Location* location,
                             const GameObject* frozen,
                             const std::function<bool(const GameObject&)>& roundsCorners) {
    // Indexed, with the length read afresh: a move may announce events that change the list.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject* object = objects[i];
        if (object->isStatic() || object == frozen)
            continue;
        Box before = Box::of(*object);
        object->move(location);
        if (i < objects.size() && objects[i] == object)
            resolve(objects, i, before, roundsCorners(*object));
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

// Whether box is allowed against every object but the mover.
bool freeAt(const std::vector<GameObject*>& objects, std::size_t index, const Box& before,
            const Box& box) {
    for (std::size_t j = 0; j < objects.size(); ++j)
        if (j != index && !allowed(box, before, Box::of(*objects[j])))
            return false;
    return true;
}

// One axis of a box as start and length, so that both axes share the corner rule.
float start(const Box& box, bool horizontal) {
    return horizontal ? box.x : box.y;
}
float length(const Box& box, bool horizontal) {
    return horizontal ? box.width : box.height;
}

// The step along one axis (horizontal: x) was undone: eases the mover across that axis, by at
// most the length of the step, past the obstacles that block it if they need no more than
// CornerSlack of it. position is the corrected corner, changed when the way round is free.
bool roundCorner(const std::vector<GameObject*>& objects, std::size_t index, const Box& before,
                 float step, bool horizontal, float& newX, float& newY) {
    Box forward =
        horizontal ? before.movedTo(before.x + step, newY) : before.movedTo(newX, before.y + step);
    float needBack = 0.0f;  // towards smaller coordinates across the axis
    float needAhead = 0.0f; // towards larger ones
    bool blocked = false;
    for (std::size_t j = 0; j < objects.size(); ++j) {
        if (j == index)
            continue;
        Box obstacle = Box::of(*objects[j]);
        if (allowed(forward, before, obstacle))
            continue;
        blocked = true;
        const bool across = !horizontal;
        needBack = std::max(needBack, start(forward, across) + length(forward, across) -
                                          start(obstacle, across));
        needAhead = std::max(needAhead, start(obstacle, across) + length(obstacle, across) -
                                            start(forward, across));
    }
    if (!blocked)
        return false;
    const float needs[2] = {needBack, needAhead};
    const float signs[2] = {-1.0f, 1.0f};
    const int first = needBack <= needAhead ? 0 : 1; // the side that needs less first
    for (int k = 0; k < 2; ++k) {
        const int side = (first + k) % 2;
        if (needs[side] > Collisions::CornerSlack)
            continue;
        const float shift = signs[side] * std::min(needs[side], std::fabs(step));
        const float x = horizontal ? newX : newX + shift;
        const float y = horizontal ? newY + shift : newY;
        if (freeAt(objects, index, before, before.movedTo(x, y))) {
            newX = x;
            newY = y;
            return true;
        }
    }
    return false;
}

} // namespace

bool Collisions::fits(const std::vector<GameObject*>& objects, const GameObject* object,
                      const Box& box) {
    const std::size_t index = static_cast<std::size_t>(
        std::find(objects.begin(), objects.end(), object) - objects.begin());
    return freeAt(objects, index, Box::of(*object), box);
}

void Collisions::resolve(const std::vector<GameObject*>& objects, std::size_t index,
                         const Box& before, bool roundsCorners) {
    GameObject* moving = objects[index];
    float newX = moving->getX();
    float newY = moving->getY();
    const float stepX = newX - before.x;
    const float stepY = newY - before.y;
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
    // Undoing one axis for a later obstacle can carry the box back into an earlier one (a step
    // up and to the right, held on the right by one and sliding up into another): then the
    // first of the two one-axis steps, vertical first, that is clear of all of them, else none.
    if (!freeAt(objects, index, before, before.movedTo(newX, newY))) {
        if (freeAt(objects, index, before, before.movedTo(before.x, before.y + stepY))) {
            newX = before.x;
            newY = before.y + stepY;
        } else if (freeAt(objects, index, before, before.movedTo(before.x + stepX, before.y))) {
            newX = before.x + stepX;
            newY = before.y;
        } else {
            newX = before.x;
            newY = before.y;
        }
        moving->setPosition(newX, newY);
    }
    if (!roundsCorners)
        return;
    // Only a step mainly along the blocked axis is eased: a diagonal one already slides, and a
    // drugged walker's sway seldom outweighs a step.
    const float ax = std::fabs(stepX);
    const float ay = std::fabs(stepY);
    bool eased = (ax > ay && newX == before.x &&
                  roundCorner(objects, index, before, stepX, true, newX, newY)) ||
                 (ay > ax && newY == before.y &&
                  roundCorner(objects, index, before, stepY, false, newX, newY));
    if (eased)
        moving->setPosition(newX, newY);
}
