#include "drawing/ImageLoader.h"

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <cstdio>
#include <cstring>

namespace {

// Copies a decoded surface into a tightly packed RGBA array. Rows are read at the surface's
// pitch, which SDL pads (a 101-pixel RGB row is 303 bytes but its pitch is 304).
ImageLoader::ImageData convert(SDL_Surface* surface, bool reportRgb) {
    ImageLoader::ImageData result;
    if (!surface) {
        return result;
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_LockSurface(surface);
    }
    const int bytesPerPixel = surface->format->BytesPerPixel;
    if (bytesPerPixel != 4 && bytesPerPixel != 3) {
        std::printf("ImageLoader: Image not 32bits.\n");
        if (SDL_MUSTLOCK(surface)) {
            SDL_UnlockSurface(surface);
        }
        SDL_FreeSurface(surface);
        return result;
    }
    if (bytesPerPixel == 3 && reportRgb) {
        std::printf("ImageLoader: Image 24bit.  Assuming 24bit RGB format.\n");
    }
    const unsigned width = surface->w;
    const unsigned height = surface->h;
    unsigned char* pixels = new unsigned char[static_cast<size_t>(width) * height * 4];
    const unsigned char* source = static_cast<const unsigned char*>(surface->pixels);
    for (unsigned row = 0; row < height; ++row) {
        const unsigned char* from = source + static_cast<size_t>(row) * surface->pitch;
        unsigned char* to = pixels + static_cast<size_t>(row) * width * 4;
        if (bytesPerPixel == 4) {
            std::memcpy(to, from, static_cast<size_t>(width) * 4);
        } else {
            for (unsigned column = 0; column < width; ++column) {
                to[column * 4 + 0] = from[column * 3 + 0];
                to[column * 4 + 1] = from[column * 3 + 1];
                to[column * 4 + 2] = from[column * 3 + 2];
                to[column * 4 + 3] = 255;
            }
        }
    }
    result.pixels = pixels;
    result.width = width;
    result.height = height;
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    SDL_FreeSurface(surface);
    std::fflush(stdout);
    return result;
}

} // namespace

ImageLoader::ImageData ImageLoader::loadImage(const std::string& fileName) {
    return convert(IMG_Load(fileName.c_str()), false);
}

ImageLoader::ImageData ImageLoader::loadImage(const unsigned char* data, unsigned size) {
    if (!data || size == 0) {
        return ImageData();
    }
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!stream) {
        return ImageData();
    }
    // The decoder closes the stream (freesrc = 1).
    return convert(IMG_Load_RW(stream, 1), true);
}
