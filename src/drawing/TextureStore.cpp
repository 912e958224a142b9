#include "drawing/TextureStore.h"

#include "drawing/TextureSize.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>

std::vector<unsigned char> TextureStore::pad(const unsigned char* pixels, unsigned width,
                                             unsigned height, unsigned paddedWidth,
                                             unsigned paddedHeight, Padding padding) {
    const size_t rowBytes = static_cast<size_t>(paddedWidth) * 4;
    std::vector<unsigned char> padded(rowBytes * paddedHeight);
    for (unsigned row = 0; row < height && pixels && width > 0; ++row) {
        unsigned char* target = padded.data() + row * rowBytes;
        const unsigned char* source = pixels + static_cast<size_t>(row) * width * 4;
        std::memcpy(target, source, static_cast<size_t>(width) * 4);
        if (padding == Padding::Glyph) {
            std::memset(target + width * 4, source[width * 4 - 1], rowBytes - width * 4);
            continue;
        }
        // A scaled picture samples up to half a texel past its edge: anything but the edge's
        // own pixel there (white, black, its alpha as a grey) shows as a seam.
        const unsigned char* last = source + static_cast<size_t>(width - 1) * 4;
        for (unsigned x = width; x < paddedWidth; ++x)
            std::memcpy(target + static_cast<size_t>(x) * 4, last, 4);
    }
    for (unsigned row = height; padding == Padding::Picture && row < paddedHeight && height > 0;
         ++row)
        std::memcpy(padded.data() + row * rowBytes, padded.data() + (height - 1) * rowBytes,
                    rowBytes);
    return padded;
}

unsigned TextureStore::makeTexture(const unsigned char* pixels, unsigned width, unsigned height,
                                   bool clampToEdge) const {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const GLint filter = linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (clampToEdge) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

unsigned TextureStore::add(unsigned char* pixels, unsigned width, unsigned height) {
    if (!pixels)
        return 0;
    Image image;
    image.width = static_cast<unsigned short>(width);
    image.height = static_cast<unsigned short>(height);
    findAlpha(image, pixels);
    image.linear = linearFilter;
    image.nearest = !linearFilter;
    if (TextureSize::isPowerOfTwo(width) && TextureSize::isPowerOfTwo(height)) {
        image.texture = makeTexture(pixels, width, height, true);
        delete[] pixels;
    } else {
        const unsigned textureWidth = TextureSize::powerOfTwo(width);
        const unsigned textureHeight = TextureSize::powerOfTwo(height);
        std::vector<unsigned char> padded =
            pad(pixels, width, height, textureWidth, textureHeight, Padding::Picture);
        delete[] pixels; // before the upload, which needs memory of its own
        image.maxU = static_cast<float>(width) / textureWidth;
        image.maxV = static_cast<float>(height) / textureHeight;
        image.texture = makeTexture(padded.data(), textureWidth, textureHeight, true);
    }

    while (images.count(nextImage))
        ++nextImage;
    images[nextImage] = image;
    return nextImage;
}

bool TextureStore::isOpaque(const unsigned char* pixels, unsigned width, unsigned height) {
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i)
        if (pixels[i * 4 + 3] != 255)
            return false;
    return count > 0;
}

void TextureStore::findAlpha(Image& image, const unsigned char* pixels) {
    const unsigned width = image.width, height = image.height;
    image.opaque = isOpaque(pixels, width, height);
    unsigned left = width, top = height, right = 0, bottom = 0;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            if (pixels[(static_cast<size_t>(y) * width + x) * 4 + 3] != 0) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    if (right == 0) // wholly transparent
        return;
    image.seenLeft = static_cast<unsigned short>(left > 0 ? left - 1 : 0);
    image.seenTop = static_cast<unsigned short>(top > 0 ? top - 1 : 0);
    image.seenRight = static_cast<unsigned short>(std::min(right + 1, width));
    image.seenBottom = static_cast<unsigned short>(std::min(bottom + 1, height));
}

void TextureStore::filterNearest(const Image& image, bool nearest) const {
    nearest = nearest || !image.linear;
    if (image.nearest == nearest)
        return;
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    image.nearest = nearest;
}

void TextureStore::release(unsigned handle) {
    auto it = images.find(handle);
    if (it == images.end())
        return;
    glDeleteTextures(1, &it->second.texture);
    images.erase(it);
}

const TextureStore::Image* TextureStore::find(unsigned handle) const {
    auto it = images.find(handle);
    return it == images.end() ? nullptr : &it->second;
}
