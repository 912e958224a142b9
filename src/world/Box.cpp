#include "world/Box.h"

#include "world/GameObject.h"

Box Box::of(const GameObject& object) {
    return Box(object.getX(), object.getY(), object.getWidth(), object.getHeight());
}
