#include "world/DepthOrder.h"

#include "world/GameObject.h"

#include <algorithm>

bool DepthOrder::zSort(const GameObject* a, const GameObject* b) {
    return a->getY() < b->getY();
}

void DepthOrder::sort(std::vector<GameObject*>& objects) {
    // Stable, so that objects with equal top edges do not flicker between frames.
    std::stable_sort(objects.begin(), objects.end(), zSort);
}
