#include "drawing/DrawerCache.h"

#include "drawing/Drawer.h"
#include "drawing/ImageLoader.h"

#include <map>
#include <mutex>
#include <tuple>

namespace {

struct Entries {
    std::mutex lock;
    std::map<std::pair<const Drawer*, const unsigned char*>, unsigned> images;
    std::map<std::tuple<const Drawer*, std::string, float>, unsigned> fonts;
};

Entries& entries() {
    static Entries* all = new Entries; // never destroyed: drawers may go after static teardown
    return *all;
}

} // namespace

unsigned DrawerCache::embeddedImage(Drawer* drawer, const unsigned char* data, unsigned size) {
    Entries& all = entries();
    {
        std::lock_guard<std::mutex> held(all.lock);
        auto found = all.images.find({drawer, data});
        if (found != all.images.end())
            return found->second;
    }
    ImageLoader loader;
    ImageLoader::ImageData image = loader.loadImage(data, size);
    // The drawer takes the pixels over, also when it refuses them.
    const unsigned handle = drawer->loadImage(image.pixels, image.width, image.height);
    if (handle != 0) {
        std::lock_guard<std::mutex> held(all.lock);
        all.images[{drawer, data}] = handle;
    }
    return handle;
}

unsigned DrawerCache::font(Drawer* drawer, const std::string& name, float size) {
    Entries& all = entries();
    {
        std::lock_guard<std::mutex> held(all.lock);
        auto found = all.fonts.find({drawer, name, size});
        if (found != all.fonts.end())
            return found->second;
    }
    const unsigned handle = drawer->loadFont(name, size);
    if (handle != 0) {
        std::lock_guard<std::mutex> held(all.lock);
        all.fonts[{drawer, name, size}] = handle;
    }
    return handle;
}

void DrawerCache::forget(const Drawer* drawer) {
    Entries& all = entries();
    std::lock_guard<std::mutex> held(all.lock);
    for (auto i = all.images.begin(); i != all.images.end();)
        i = i->first.first == drawer ? all.images.erase(i) : std::next(i);
    for (auto i = all.fonts.begin(); i != all.fonts.end();)
        i = std::get<0>(i->first) == drawer ? all.fonts.erase(i) : std::next(i);
}
