#include "hospital/NursesStation.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "world/EmbeddedImage.h"

void NursesStation::loadTextures(Drawer* drawer) {
    image = EmbeddedImage::load(drawer, Images::nursesstation_png, Images::nursesstation_pngSize);
}

void NursesStation::draw(Drawer* drawer) {
    drawer->drawImage(image, 311.0f, 551.0f);
}

std::string NursesStation::message(const std::string& word) {
    (void)word;
    return std::string();
}
