#pragma once

#include "drawing/OpenGLDrawer.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <tuple>

// The game's OpenGL drawer, keeping count of the texture memory it asks for (every image as its
// padded power-of-two texture, every TrueType atlas, every glyph), of the time spent making
// textures and fonts, and of images loaded more than once (the same size and the same pixels at
// a few hundred sample points).
class TallyingDrawer : public OpenGLDrawer {
  public:
    TallyingDrawer(short width, short height) : OpenGLDrawer(width, height) {}

    unsigned loadImage(unsigned char* pixels, unsigned width, unsigned height) override;
    unsigned loadFont(const std::string& name, float size) override;
    void loadGlyph(Glyph glyph, unsigned char* pixels, unsigned int size) override;

    std::size_t getTextureBytes() const { return textureBytes; }
    std::size_t getTextureCount() const { return textureCount; }
    // The bytes of the images as loaded, before padding.
    std::size_t getImageBytes() const { return imageBytes; }
    std::size_t getRepeatedBytes() const { return repeatedBytes; }
    std::size_t getRepeatedCount() const { return repeatedCount; }
    // Seconds spent in loadImage (padding and upload) and loadFont.
    double getImageSeconds() const { return imageSeconds; }
    double getFontSeconds() const { return fontSeconds; }

  private:
    std::size_t textureBytes = 0;
    std::size_t textureCount = 0;
    std::size_t imageBytes = 0;
    std::size_t repeatedBytes = 0;
    std::size_t repeatedCount = 0;
    double imageSeconds = 0.0;
    double fontSeconds = 0.0;
    std::set<std::tuple<unsigned, unsigned, std::uint64_t>> seen;
};
