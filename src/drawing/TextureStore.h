#pragma once

#include <map>
#include <vector>

// The drawer's loaded images: each RGBA picture as one OpenGL texture padded to power-of-two
// sides, under a handle that is never 0. Handles are given out from a candidate that only moves
// forward, so a released handle is reused only when it is not below the candidate.
class TextureStore {
  public:
    struct Image {
        unsigned texture = 0;
        unsigned short width = 0;  // as loaded, not padded
        unsigned short height = 0; // as loaded, not padded
        float maxU = 1.0f;         // width / padded width
        float maxV = 1.0f;         // height / padded height
    };

    // Takes over the new[] pixels (width x height RGBA) and frees them; 0 for null pixels.
    unsigned add(unsigned char* pixels, unsigned width, unsigned height);
    void release(unsigned handle);
    const Image* find(unsigned handle) const;

    // One texture of exactly that size, filtered as setInterpolation says.
    unsigned makeTexture(const unsigned char* pixels, unsigned width, unsigned height,
                         bool clampToEdge) const;
    void setInterpolation(bool linear) { linearFilter = linear; }

    // How the space right of and below a picture is filled. A Picture repeats its last pixel
    // to the right and its last row below, so linear filtering at the right and bottom edges
    // keeps the edges' colours. A Glyph takes the row's last byte (its last pixel's alpha) in
    // every byte to the right and stays transparent below (the game's own glyphs need none).
    enum class Padding { Picture, Glyph };
    // The width x height RGBA pixels in the top-left corner of a paddedWidth x paddedHeight
    // buffer, padded that way. Null pixels give a buffer of zeros.
    static std::vector<unsigned char> pad(const unsigned char* pixels, unsigned width,
                                          unsigned height, unsigned paddedWidth,
                                          unsigned paddedHeight, Padding padding);

  private:
    std::map<unsigned, Image> images;
    unsigned nextImage = 1;
    bool linearFilter = true;
};
