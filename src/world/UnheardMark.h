#pragma once

class Drawer;
class GameObject;

// The little speech bubble beside a figure's head that says it has something new to say: a
// line not yet heard this visit. Beside, not over, the reach mark, which sits centred above.
class UnheardMark {
  public:
    static constexpr float Width = 26.0f;
    static constexpr float Height = 18.0f;
    // From the right edge of the box, and above the top of the head.
    static constexpr float Right = -6.0f;
    static constexpr float Above = 10.0f;

    static void draw(Drawer* drawer, const GameObject& figure);
};
