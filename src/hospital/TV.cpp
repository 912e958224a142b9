#include "hospital/TV.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "world/EmbeddedImage.h"
#include "world/Words.h"

TV::TV() : Fixture(Kind::TV, {Box(146.0f, 171.0f, 115.0f, 146.0f), 146.0f, 171.0f}) {}

void TV::loadTextures(Drawer* drawer) {
    image = EmbeddedImage::load(drawer, Images::tv_png, Images::tv_pngSize);
    cordImage = EmbeddedImage::load(drawer, Images::tvcord_png, Images::tvcord_pngSize);
}

void TV::draw(Drawer* drawer) {
    if (on)
        drawer->drawImage(cordImage, 99.0f, 270.0f);
    drawPicture(drawer, image);
}

std::string TV::message(const std::string& word) {
    if (word == Word::PlugIn) {
        on = true;
        return Event::TVOn;
    }
    if (word == Word::SwitchOff) {
        on = false;
        return Event::TVOff;
    }
    return std::string();
}
