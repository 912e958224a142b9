#include "world/Fixture.h"

#include "drawing/Drawer.h"

std::string Fixture::message(const std::string& word) {
    (void)word;
    return std::string();
}

void Fixture::drawPicture(Drawer* drawer, unsigned image) const {
    drawer->drawImage(image, placement.pictureX, placement.pictureY);
}
