#include "drawing/ImageLoader.h"

#include "platform/RegularFile.h"

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <cstdio>
#include <cstring>

namespace {

// The decoder believes the size a header declares and allocates for it before it reads a
// pixel, so a few bytes claiming 16000 x 20000 pixels cost gigabytes. No picture of the game
// comes near this side.
const unsigned MaxSide = 4096;

unsigned bigEndian16(const unsigned char* p) {
    return (unsigned(p[0]) << 8) | p[1];
}

unsigned bigEndian32(const unsigned char* p) {
    return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | p[3];
}

// False when a PNG or JPEG header declares a side over MaxSide. Anything else is left to the
// decoder, which refuses what it cannot read.
bool declaredSizeAcceptable(const unsigned char* data, size_t size) {
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 24 && std::memcmp(data, pngSignature, 8) == 0 &&
        std::memcmp(data + 12, "IHDR", 4) == 0)
        return bigEndian32(data + 16) <= MaxSide && bigEndian32(data + 20) <= MaxSide;
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return true;
    // JPEG: walk the marker segments up to the frame header that holds the size.
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF)
            return true;
        unsigned marker = data[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return true;
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && at + 9 <= size)
            return bigEndian16(data + at + 5) <= MaxSide && bigEndian16(data + at + 7) <= MaxSide;
        at += 2 + bigEndian16(data + at + 2);
    }
    return true;
}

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

namespace {

// The two formats the game's pictures come in. The decoder would take many more (GIF, XPM, TGA,
// ...), and its other readers are not safe with hostile files, so only these two reach it.
const char* pictureFormat(const unsigned char* data, size_t size) {
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 8 && std::memcmp(data, pngSignature, 8) == 0)
        return "PNG";
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return "JPG";
    return nullptr;
}

// A format the decoder knows besides the two; its tests read only a few bytes of magic.
bool isOtherFormat(const unsigned char* data, size_t size) {
    using Test = int (*)(SDL_RWops*);
    const Test tests[] = {IMG_isBMP, IMG_isGIF, IMG_isTIF, IMG_isXPM, IMG_isXCF, IMG_isPCX,
                          IMG_isLBM, IMG_isPNM, IMG_isXV,  IMG_isICO, IMG_isCUR, IMG_isWEBP};
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!stream)
        return false;
    bool known = false;
    for (Test test : tests)
        if (test(stream)) {
            known = true;
            break;
        }
    SDL_RWclose(stream);
    return known;
}

ImageLoader::ImageData decode(const unsigned char* data, size_t size, bool reportRgb) {
    if (!data || size == 0 || size > 0x7fffffff)
        return ImageLoader::ImageData();
    const char* format = pictureFormat(data, size);
    if (!format) {
        // Said only of a picture in another format; bytes that are no picture at all give
        // nothing without a word, as before.
        if (isOtherFormat(data, size)) {
            std::printf("ImageLoader: Image not PNG or JPEG.\n");
            std::fflush(stdout);
        }
        return ImageLoader::ImageData();
    }
    if (!declaredSizeAcceptable(data, size)) {
        std::printf("ImageLoader: Image too large.\n");
        std::fflush(stdout);
        return ImageLoader::ImageData();
    }
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!stream)
        return ImageLoader::ImageData();
    // Typed, so no other reader is tried; the decoder closes the stream (freesrc = 1).
    return convert(IMG_LoadTyped_RW(stream, 1, const_cast<char*>(format)), reportRgb);
}

} // namespace

ImageLoader::ImageData ImageLoader::loadImage(const std::string& fileName) {
    // Read whole, so the header can be checked before the decoder trusts it; only a regular
    // file of a picture's size is read.
    RegularFile file(fileName, RegularFile::PictureLimit);
    std::string bytes;
    if (!file.readAll(bytes)) {
        if (file.isRefused()) {
            std::printf("ImageLoader: Skipped %s: %s.\n", fileName.c_str(), file.reason().c_str());
            std::fflush(stdout);
        }
        return ImageData();
    }
    return decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), false);
}

ImageLoader::ImageData ImageLoader::loadImage(const unsigned char* data, unsigned size) {
    return decode(data, size, true);
}
