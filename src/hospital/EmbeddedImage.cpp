#include "hospital/EmbeddedImage.h"

#include "drawing/Drawer.h"
#include "drawing/ImageLoader.h"

unsigned EmbeddedImage::load(Drawer* drawer, const unsigned char* data, unsigned size) {
    ImageLoader loader;
    ImageLoader::ImageData image = loader.loadImage(data, size);
    // The drawer takes the pixels over, also when it refuses them.
    return drawer->loadImage(image.pixels, image.width, image.height);
}
