#pragma once

#include "drawing/Drawer.h"
#include "drawing/TextureStore.h"

#include <string>
#include <vector>

class OpenGLFont;

// The drawer's text: the bitmap glyph font (one texture per Drawer::Glyph, each character a
// square) and the TrueType fonts, numbered from 1 in the order loaded. Glyph textures are made
// by the drawer's texture store, so they follow its filtering.
class TextRenderer {
  public:
    explicit TextRenderer(const TextureStore& textures);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // A plain white 16 x 16 texture for every glyph, until the real ones are loaded.
    void initGlyphs();
    // Takes over the new[] size x size RGBA pixels. A side that is not a power of two is padded
    // (see TextureStore::pad; the rows below stay transparent) and the padding is remembered,
    // since text advances by the drawn part of a glyph only.
    void loadGlyph(Drawer::Glyph glyph, unsigned char* pixels, unsigned int size);
    void drawGlyphs(const std::string& text, float x, float y, float size, float r, float g,
                    float b, float a) const;

    // 0 when the font does not load.
    unsigned loadFont(const std::string& name, float size);
    const OpenGLFont* getFont(unsigned font) const;
    void drawFont(const std::string& text, unsigned font, float x, float y, float width,
                  float scale, float r, float g, float b, float a) const;

    const TextureStore::Image& getGlyph(Drawer::Glyph glyph) const { return glyphs[glyph]; }
    int getGlyphPadding() const { return glyphPadding; }

  private:
    const TextureStore& textures;
    TextureStore::Image glyphs[Drawer::NumGlyphs];
    int glyphPadding = 0;
    std::vector<OpenGLFont*> fonts;
};
