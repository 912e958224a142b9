#pragma once

class Drawer;
class GameObject;

// The small mark over what a key would act on now (what space talks to or works, what a pocket
// key picks up or uses an item on), so that the player sees it is in reach before pressing.
class ReachMark {
  public:
    static constexpr float Size = 12.0f;
    // How far above the top of what is drawn for the object the mark sits.
    static constexpr float Above = 8.0f;

    // Drawn centred over the object: over a figure's head, else over the top of its box.
    static void draw(Drawer* drawer, const GameObject& object);
};
