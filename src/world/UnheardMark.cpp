#include "world/UnheardMark.h"

#include "drawing/Drawer.h"
#include "world/Figure.h"
#include "world/GameObject.h"

void UnheardMark::draw(Drawer* drawer, const GameObject& figure) {
    const float x = figure.getX() + figure.getWidth() + Right;
    const float y = figure.getY() - Figure::SpriteAbove - Above - Height;
    // A dark rim round a white bubble with a tail towards the head, and three dots in it:
    // the same rim as the reach mark, so both read as the game's marks.
    drawer->fillRect(x, y, Width, Height, 40, 30, 20, 255);
    drawer->fillRect(x + 2, y + Height, 6, 6, 40, 30, 20, 255);
    drawer->fillRect(x + 2, y + 2, Width - 4, Height - 4, 255, 255, 255, 255);
    drawer->fillRect(x + 4, y + Height - 2, 2, 4, 255, 255, 255, 255);
    for (int dot = 0; dot < 3; ++dot)
        drawer->fillRect(x + 6 + 6 * static_cast<float>(dot), y + 8, 3, 3, 40, 30, 20, 255);
}
