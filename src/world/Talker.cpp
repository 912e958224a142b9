#include "world/Talker.h"

#include "drawing/Drawer.h"
#include "platform/Random.h"

void Talker::draw(Drawer* drawer) {
    drawer->drawImage(image, x, y - SpriteAbove);
}

void Talker::pickLook() {
    imageIndex = static_cast<int>(Random::getGlobal().nextUnit() * 2.99f);
}

void Talker::loadLook(Drawer* drawer, const EmbeddedImage::Picture (&looks)[LookCount]) {
    image = EmbeddedImage::loadOneOf(drawer, looks, LookCount, imageIndex);
}
