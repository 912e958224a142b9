#include "hospital/NursesStation.h"

#include "assets/EmbeddedImages.h"
#include "world/EmbeddedImage.h"
#include "world/Words.h"

NursesStation::NursesStation()
    : Fixture(Kind::NursesStation, {Box(311.0f, 576.0f, 682.0f, 80.0f), 311.0f, 551.0f}) {}

void NursesStation::loadTextures(Drawer* drawer) {
    image = EmbeddedImage::load(drawer, Images::nursesstation_png, Images::nursesstation_pngSize);
}
