#include "world/ReachMark.h"

#include "drawing/Drawer.h"
#include "world/Figure.h"
#include "world/GameObject.h"

void ReachMark::draw(Drawer* drawer, const GameObject& object) {
    const bool figure = dynamic_cast<const Figure*>(&object) != nullptr;
    const float top = object.getY() - (figure ? Figure::SpriteAbove : 0.0f);
    const float x = object.getX() + object.getWidth() / 2 - Size / 2;
    const float y = top - Above - Size;
    // A dark rim round a warm yellow square: seen on the pale floor and on the dark desk.
    drawer->fillRect(x - 2, y - 2, Size + 4, Size + 4, 40, 30, 20, 255);
    drawer->fillRect(x, y, Size, Size, 255, 200, 40, 255);
}
