#include "hospital/DoctorGrate.h"

#include "assets/EmbeddedImages.h"
#include "world/EmbeddedImage.h"
#include "world/Words.h"

// The box sits left of the pictures (1168) so that it reaches out of the office wall.
DoctorGrate::DoctorGrate()
    : Fixture(Kind::DoctorGrate, {Box(1146.0f, 198.0f, 21.0f, 44.0f), 1168.0f, 198.0f}) {}

void DoctorGrate::loadTextures(Drawer* drawer) {
    image = EmbeddedImage::load(drawer, Images::grate_png, Images::grate_pngSize);
    tapedImage = EmbeddedImage::load(drawer, Images::gratetaped_png, Images::gratetaped_pngSize);
}

std::string DoctorGrate::message(const std::string& word) {
    if (word == Word::Seal) {
        taped = true;
        return Event::GrateTaped;
    }
    return std::string();
}
