#include "hospital/BigDoors.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "world/EmbeddedImage.h"

void BigDoors::loadTextures(Drawer* drawer) {
    image = EmbeddedImage::load(drawer, Images::bigdoor_png, Images::bigdoor_pngSize);
}

void BigDoors::draw(Drawer* drawer) {
    if (!open)
        drawer->drawImage(image, 7.0f, 338.0f);
}

std::string BigDoors::message(const std::string& word) {
    if (word == "Interact") {
        open = !open;
        return open ? "*BigDoorsOpen" : "*BigDoorsClose";
    }
    if (word == "Open")
        open = true;
    return std::string();
}
