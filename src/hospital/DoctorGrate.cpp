#include "hospital/DoctorGrate.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "world/EmbeddedImage.h"
#include "world/Words.h"

void DoctorGrate::loadTextures(Drawer* drawer) {
    image = EmbeddedImage::load(drawer, Images::grate_png, Images::grate_pngSize);
    tapedImage = EmbeddedImage::load(drawer, Images::gratetaped_png, Images::gratetaped_pngSize);
}

void DoctorGrate::draw(Drawer* drawer) {
    drawer->drawImage(taped ? tapedImage : image, 1168.0f, 198.0f);
}

std::string DoctorGrate::message(const std::string& word) {
    if (word == Word::Seal) {
        taped = true;
        return Event::GrateTaped;
    }
    return std::string();
}
