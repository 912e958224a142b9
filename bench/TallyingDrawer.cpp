#include "TallyingDrawer.h"

#include "drawing/OpenGLFont.h"
#include "drawing/TextureSize.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A cheap fingerprint: FNV-1a over 256 bytes spread across the buffer.
std::uint64_t fingerprint(const unsigned char* pixels, std::size_t bytes) {
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < 256 && bytes > 0; ++i) {
        hash ^= pixels[(i * 2654435761u) % bytes];
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

unsigned TallyingDrawer::loadImage(unsigned char* pixels, unsigned width, unsigned height) {
    if (pixels) {
        std::size_t padded = static_cast<std::size_t>(TextureSize::powerOfTwo(width)) *
                             TextureSize::powerOfTwo(height) * 4;
        textureBytes += padded;
        ++textureCount;
        std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
        imageBytes += bytes;
        if (!seen.insert({width, height, fingerprint(pixels, bytes)}).second) {
            repeatedBytes += padded;
            ++repeatedCount;
        }
    }
    Clock::time_point start = Clock::now();
    unsigned handle = OpenGLDrawer::loadImage(pixels, width, height);
    imageSeconds += secondsSince(start);
    return handle;
}

unsigned TallyingDrawer::loadFont(const std::string& name, float size) {
    Clock::time_point start = Clock::now();
    unsigned handle = OpenGLDrawer::loadFont(name, size);
    fontSeconds += secondsSince(start);
    if (const OpenGLFont* font = getFont(handle)) {
        textureBytes += static_cast<std::size_t>(font->getAtlasSize()) * font->getAtlasSize() * 4;
        ++textureCount;
    }
    return handle;
}

void TallyingDrawer::loadGlyph(Glyph glyph, unsigned char* pixels, unsigned int size) {
    if (pixels) {
        textureBytes += static_cast<std::size_t>(TextureSize::powerOfTwo(size)) *
                        TextureSize::powerOfTwo(size) * 4;
        ++textureCount;
    }
    OpenGLDrawer::loadGlyph(glyph, pixels, size);
}
