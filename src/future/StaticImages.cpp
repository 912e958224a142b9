#include "future/StaticImages.h"

#include "drawing/Drawer.h"
#include "drawing/LogicalScreen.h"
#include "platform/Random.h"

StaticImages::StaticImages(unsigned image1, unsigned image2, unsigned image3)
    : images{image1, image2, image3} {}

void StaticImages::addImages(int count) {
    Random& random = Random::getGlobal();
    for (int i = 0; i < count; ++i) {
        int which = static_cast<int>(random.nextUnit() * 2.999f);
        float x, y;
        do {
            x = random.nextUnit() * LogicalScreen::Width;
            y = random.nextUnit() * LogicalScreen::Height;
        } while (!coordOkay(x, y));
        placed.push_back(Image{images[which], x, y});
    }
}

bool StaticImages::coordOkay(float x, float y) {
    if (x > 148.0f && x < 938.0f && y > -1.0f && y < 346.0f)
        return false;
    if (x > 316.0f && x < 784.0f && y > 344.0f && y < 530.0f)
        return false;
    return true;
}

void StaticImages::draw(Drawer* drawer) const {
    for (const Image& image : placed)
        drawer->drawImage(image.image, image.x, image.y, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
}
