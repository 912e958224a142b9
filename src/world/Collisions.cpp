#include "world/Collisions.h"

#include "world/GameObject.h"

void Collisions::moveObjects(std::vector<GameObject*>& objects, Location* location,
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

void Collisions::resolve(std::vector<GameObject*>& objects, std::size_t index, const Box& before) {
    GameObject* moving = objects[index];
    float newX = moving->getX();
    float newY = moving->getY();
    for (std::size_t j = 0; j < objects.size(); ++j) {
        if (j == index)
            continue;
        Box obstacle = Box::of(*objects[j]);
        if (!before.movedTo(newX, newY).overlaps(obstacle))
            continue;
        // Undo the axis whose step ran into the obstacle; keeping the vertical step wins when
        // either alone would do.
        if (!before.movedTo(before.x, newY).overlaps(obstacle)) {
            newX = before.x;
        } else if (!before.movedTo(newX, before.y).overlaps(obstacle)) {
            newY = before.y;
        } else {
            newX = before.x;
            newY = before.y;
        }
        moving->setPosition(newX, newY);
    }
}
