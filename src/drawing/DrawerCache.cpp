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
    std::map<std::pair<const Drawer*, std::string>, DrawerCache::Picture> pictures;
    std::map<std::tuple<const Drawer*, std::string, float>, unsigned> fonts;
};

Entries& entries() {
    static Entries* all = new Entries; // never destroyed: drawers may go after static teardown
    return *all;
}

unsigned handleOf(unsigned handle) {
    return handle;
}
unsigned handleOf(const DrawerCache::Picture& picture) {
    return picture.handle;
}

// The entry kept for key, or what load makes, kept when the drawer took it (handle not 0): a
// refusal is asked for again. The lock is not held while loading, which may take long.
template <typename Map, typename Load>
typename Map::mapped_type cached(Map& map, const typename Map::key_type& key, Load load) {
    Entries& all = entries();
    {
        std::lock_guard<std::mutex> held(all.lock);
        auto found = map.find(key);
        if (found != map.end())
            return found->second;
    }
    const typename Map::mapped_type made = load();
    if (handleOf(made) != 0) {
        std::lock_guard<std::mutex> held(all.lock);
        map[key] = made;
    }
    return made;
}

} // namespace

unsigned DrawerCache::embeddedImage(Drawer* drawer, const unsigned char* data, unsigned size) {
    return cached(entries().images, {drawer, data}, [&] {
        ImageLoader loader;
        ImageLoader::ImageData image = loader.loadImage(data, size);
        // The drawer takes the pixels over, also when it refuses them.
        return drawer->loadImage(image.pixels, image.width, image.height);
    });
}

DrawerCache::Picture DrawerCache::pictureFile(Drawer* drawer, const std::string& path) {
    return cached(entries().pictures, {drawer, path}, [&] {
        ImageLoader loader;
        ImageLoader::ImageData image = loader.loadImage(path);
        Picture picture;
        picture.width = image.width;
        picture.height = image.height;
        if (image.pixels)
            picture.handle = drawer->loadImage(image.pixels, image.width, image.height);
        return picture;
    });
}

unsigned DrawerCache::font(Drawer* drawer, const std::string& name, float size) {
    return cached(entries().fonts, {drawer, name, size},
                  [&] { return drawer->loadFont(name, size); });
}

void DrawerCache::forget(const Drawer* drawer) {
    Entries& all = entries();
    std::lock_guard<std::mutex> held(all.lock);
    for (auto i = all.images.begin(); i != all.images.end();)
        i = i->first.first == drawer ? all.images.erase(i) : std::next(i);
    for (auto i = all.pictures.begin(); i != all.pictures.end();)
        i = i->first.first == drawer ? all.pictures.erase(i) : std::next(i);
    for (auto i = all.fonts.begin(); i != all.fonts.end();)
        i = std::get<0>(i->first) == drawer ? all.fonts.erase(i) : std::next(i);
}
