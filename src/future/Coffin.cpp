#include "future/Coffin.h"

#include "assets/EmbeddedImages.h"
#include "world/EmbeddedImage.h"
#include "world/Words.h"

Coffin::Coffin() : Fixture(Kind::Coffin, {Box(169.0f, 482.0f, 98.0f, 160.0f), 169.0f, 482.0f}) {}

void Coffin::loadTextures(Drawer* drawer) {
    image = EmbeddedImage::load(drawer, Images::coffin_png, Images::coffin_pngSize);
}
