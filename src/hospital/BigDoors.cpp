#include "hospital/BigDoors.h"

#include "assets/EmbeddedImages.h"
#include "world/EmbeddedImage.h"
#include "world/Words.h"

// Closed, then open.
BigDoors::BigDoors()
    : SwingingDoor(Kind::BigDoors, {Box(7.0f, 338.0f, 133.0f, 198.0f), 7.0f, 338.0f},
                   {Box(7.0f, 338.0f, 133.0f, 16.0f), 7.0f, 338.0f}) {}

void BigDoors::loadTextures(Drawer* drawer) {
    image = EmbeddedImage::load(drawer, Images::bigdoor_png, Images::bigdoor_pngSize);
}

void BigDoors::draw(Drawer* drawer) {
    if (!isOpen())
        drawPicture(drawer, image);
}

std::string BigDoors::message(const std::string& word) {
    if (word == Word::Interact) {
        setOpen(!isOpen());
        return isOpen() ? Event::BigDoorsOpen : Event::BigDoorsClose;
    }
    if (word == Word::Open)
        setOpen(true);
    return std::string();
}
