#include "future/Soldiers.h"

#include "assets/EmbeddedImages.h"
#include "world/EmbeddedImage.h"

void Soldiers::loadTextures(Drawer* drawer) {
    walk.setImage(EmbeddedImage::load(drawer, Images::soldier_png, Images::soldier_pngSize));
    walk.start();
}

void Soldiers::draw(Drawer* drawer) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            // Only the first soldier advances the step, so all sixteen show the same one.
            bool advance = row == 0 && column == 0;
            walk.draw(drawer, x + 80.0f * column, y + 69.0f * row, advance);
        }
}

void Soldiers::setPosition(float newX, float newY) {
    x = newX;
    y = newY;
}
