#include "future/Coffin.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "world/EmbeddedImage.h"

void Coffin::loadTextures(Drawer* drawer) {
    image = EmbeddedImage::load(drawer, Images::coffin_png, Images::coffin_pngSize);
}

void Coffin::draw(Drawer* drawer) {
    drawer->drawImage(image, 169.0f, 482.0f);
}

std::string Coffin::message(const std::string& word) {
    (void)word;
    return std::string();
}
