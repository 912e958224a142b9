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
        bool opaque = false;       // every pixel's alpha is 255: drawn whole, it needs no blending
        // The part where some alpha is not 0, grown by a pixel each way for linear filtering
        // (right and bottom exclusive); outside it a blended draw changes nothing.
        unsigned short seenLeft = 0, seenTop = 0, seenRight = 0, seenBottom = 0;
        bool linear = true; // made with linear filtering
        // The texture's filter is GL_NEAREST at present (bookkeeping of filterNearest).
        mutable bool nearest = false;
    };

    // Takes over the new[] pixels (width x height RGBA) and frees them; 0 for null pixels.
    unsigned add(unsigned char* pixels, unsigned width, unsigned height);
    void release(unsigned handle);
    const Image* find(unsigned handle) const;

    // One texture of exactly that size, filtered as setInterpolation says.
    unsigned makeTexture(const unsigned char* pixels, unsigned width, unsigned height,
                         bool clampToEdge) const;
    void setInterpolation(bool linear) { linearFilter = linear; }
    // Sets the image's texture, bound to the active unit, to nearest filtering or back to the
    // filtering it was made with; changes the texture's parameters only when they differ.
    void filterNearest(const Image& image, bool nearest) const;

    // Whether every one of the width x height RGBA pixels has alpha 255.
    static bool isOpaque(const unsigned char* pixels, unsigned width, unsigned height);
    // Sets the image's opaque flag and seen part from its width x height RGBA pixels.
    static void findAlpha(Image& image, const unsigned char* pixels);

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
