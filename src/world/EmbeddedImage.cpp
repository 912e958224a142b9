#include "world/EmbeddedImage.h"

#include "drawing/DrawerCache.h"

unsigned EmbeddedImage::load(Drawer* drawer, const unsigned char* data, unsigned size) {
    return DrawerCache::embeddedImage(drawer, data, size);
}

unsigned EmbeddedImage::loadOneOf(Drawer* drawer, const Picture* pictures, int count, int index) {
    unsigned chosen = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned handle = load(drawer, pictures[i].data, pictures[i].size);
        if (i == index)
            chosen = handle;
    }
    return chosen;
}
