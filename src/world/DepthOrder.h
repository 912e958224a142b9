#pragma once

#include <vector>

class GameObject;

// Both places draw their objects by the top edge of their collision boxes: an object whose box
// starts lower on the screen is drawn later and so shows in front.
class DepthOrder {
  public:
    // True when a's getY() is less than b's.
    static bool zSort(const GameObject* a, const GameObject* b);
    // Sorts in place, ascending getY(); objects with equal y keep their relative order.
    static void sort(std::vector<GameObject*>& objects);
};
