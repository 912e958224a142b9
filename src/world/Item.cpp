#include "world/Item.h"

#include "drawing/Drawer.h"
#include "drawing/DrawerCache.h"
#include "drawing/LogicalScreen.h"

namespace {

// Where a thrown item starts: its corner beside the thrower's box, as multiples of the
// thrower's size (pw, ph) and the item's own size (w, h).
struct ThrowStart {
    float xByThrowerWidth, xByItemWidth;
    float yByThrowerHeight, yByItemHeight;
};

constexpr ThrowStart ThrowStarts[Direction::Count] = {
    /* North     */ {0, 0, 0, -1},
    /* NorthEast */ {1, 0, 0, -1},
    /* East      */ {1, 0, 0, 0},
    /* SouthEast */ {1, 0, 1, 0},
    /* South     */ {0, 0, 1, 0},
    /* SouthWest */ {0, -1, 1, 0},
    /* West      */ {0, -1, 0, 0},
    /* NorthWest */ {0, -1, 0, -1},
};

constexpr float ScreenWidth = LogicalScreen::Width;
constexpr float ScreenHeight = LogicalScreen::Height;
// A flight that leaves the screen stops this far inside the edge it reached.
constexpr float EdgeMargin = 1.0f;

} // namespace

Item::Item(const std::string& name, const std::string& imageFile, float x, float y)
    : name(name), x(x), y(y), imageFile(imageFile) {}

void Item::loadTextures(Drawer* drawer) {
    const DrawerCache::Picture picture = DrawerCache::pictureFile(drawer, imageFile);
    image = picture.handle;
    // The box covers the lower four fifths of the picture: the top fifth is drawn above it.
    width = static_cast<float>(picture.width);
    drawOffset = static_cast<float>(picture.height) * 0.2f;
    height = static_cast<float>(picture.height) - drawOffset;
}

void Item::draw(Drawer* drawer) {
    if (image != 0)
        drawer->drawImage(image, x, y - drawOffset);
}

void Item::drawInventory(Drawer* drawer, int slot) {
    if (image == 0 || slot < 0 || slot > 2)
        return;
    float larger = width > height ? width : height;
    float scale = larger > InventoryCellSize ? InventoryCellSize / larger : 1.0f;
    float drawX = InventoryCellX[slot] + (InventoryCellSize - scale * width) * 0.5f;
    float drawY = InventoryCellY + (InventoryCellSize - scale * height) * 0.5f;
    drawer->drawImage(image, drawX, drawY, scale, scale);
}

void Item::throwItem(const GameObject& thrower, Direction::Value facing) {
    if (facing < 0 || facing >= Direction::Count)
        facing = Direction::North;
    direction = facing;
    const ThrowStart& s = ThrowStarts[facing];
    x = thrower.getX() + s.xByThrowerWidth * thrower.getWidth() + s.xByItemWidth * width;
    y = thrower.getY() + s.yByThrowerHeight * thrower.getHeight() + s.yByItemHeight * height;
    flight = 1.0f;
}

void Item::move(Location* location) {
    (void)location;
    if (flight <= 0.0f)
        return;
    // Lighter (smaller) items lose their strength more slowly and so fly further.
    float larger = width > height ? width : height;
    float a, b;
    if (larger > 480.0f) {
        a = 0.04f;
        b = -0.96f;
    } else if (larger > 32.0f) {
        a = (512.0f - larger) / 768.0f;
        b = a - 1.0f;
    } else {
        a = 0.667f;
        b = -0.333f;
    }
    float q = a / (a + b * -0.33333337f);

    x += 4.0f * Direction::VectorX[direction] * flight;
    y += 4.0f * Direction::VectorY[direction] * flight + 0.75f * (1.0f - flight);
    flight -= 0.066f * (1.0f - q);
    if (flight < 0.0f)
        flight = 0.0f;

    // Where no wall stops it (out through the open big doors), the item stops at the edge.
    if (x <= 0.0f || x >= ScreenWidth || y <= 0.0f || y >= ScreenHeight) {
        flight = 0.0f;
        if (x <= 0.0f)
            x = EdgeMargin;
        else if (x >= ScreenWidth)
            x = ScreenWidth - EdgeMargin;
        if (y <= 0.0f)
            y = EdgeMargin;
        else if (y >= ScreenHeight)
            y = ScreenHeight - EdgeMargin;
    }
}

void Item::setPosition(float newX, float newY) {
    x = newX;
    y = newY;
}
