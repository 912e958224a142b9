#include "world/EmbeddedImage.h"

#include "drawing/DrawerCache.h"

unsigned EmbeddedImage::load(Drawer* drawer, const unsigned char* data, unsigned size) {
    return DrawerCache::embeddedImage(drawer, data, size);
}
