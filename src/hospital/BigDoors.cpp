#include "hospital/BigDoors.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "world/EmbeddedImage.h"
#include "world/Words.h"

void BigDoors::loadTextures(Drawer* drawer) {
    image = EmbeddedImage::load(drawer, Images::bigdoor_png, Images::bigdoor_pngSize);
}

void BigDoors::draw(Drawer* drawer) {
    if (!open)
        drawer->drawImage(image, 7.0f, 338.0f);
}

std::string BigDoors::message(const std::string& word) {
    if (word == Word::Interact) {
        open = !open;
        return open ? Event::BigDoorsOpen : Event::BigDoorsClose;
    }
    if (word == Word::Open)
        open = true;
    return std::string();
}
