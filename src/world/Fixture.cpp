#include "world/Fixture.h"

#include "drawing/Drawer.h"

void Fixture::drawPicture(Drawer* drawer, unsigned image) const {
    drawer->drawImage(image, placement.pictureX, placement.pictureY);
}
