#pragma once

#include "drawing/TextLayout.h"
#include "platform/FilePath.h"

#include <string>
#include <vector>

struct SDL_Surface;

// A TrueType font rendered once into one texture (the atlas) of 80 characters, then drawn from
// that texture with simple word wrapping. The font file is closed once the atlas is built.
class OpenGLFont {
  public:
    struct Glyph {
        char c;
        float x, y;    // top-left corner of the glyph's cell in the atlas, pixels
        float width;   // drawn part of the cell, pixels
        float xOffset; // horizontal shift when drawing, pixels (0 or negative)
        float advance; // pen advance, pixels
    };

    // a-z, A-Z, 0-9, the 17 marks and last the space.
    static const std::string characters;

    OpenGLFont(const std::string& name, float size);
    ~OpenGLFont();
    OpenGLFont(const OpenGLFont&) = delete;
    OpenGLFont& operator=(const OpenGLFont&) = delete;

    // The file to open for a font name such as "Georgia.ttf": the file of exactly that name in
    // the font folders (searched with their subfolders) or the data folder's "fonts"; failing
    // that, the installed TrueType or OpenType face that fontconfig offers for the family the
    // name names. Empty when there is none.
    static FilePath getFontPath(const std::string& name);

    void draw(const std::string& text, float x, float y, float width, float scale, float r, float g,
              float b, float a) const;
    void drawGlyph(float atlasX, float atlasY, float width, float scale, float x, float y, float r,
                   float g, float b, float a) const;
    // The whole atlas, black, on an 800 x 800 square at the origin; for looking at it.
    void drawAtlas() const;

    // The lines draw() would draw, without drawing them.
    std::vector<TextLayout::Line> layout(const std::string& text, float width, float scale) const;

    bool isLoaded() const { return loaded; }
    unsigned getAtlas() const { return atlas; }
    unsigned getAtlasSize() const { return atlasSize; }
    float getLineHeight() const { return lineHeight; }
    const std::vector<Glyph>& getGlyphs() const { return glyphs; }

  private:
    // Copies one rendered glyph into the atlas buffer, rows from rowTop + offset - 1 down and
    // columns from x; whatever would fall outside the buffer is left out.
    void copyGlyph(unsigned char* buffer, SDL_Surface* surface, int x, float rowTop, int offset);

    unsigned atlas = 0;
    std::vector<Glyph> glyphs;
    unsigned atlasSize = 0;
    float lineHeight = 0.0f;
    bool loaded = false;
    TextLayout textLayout;
};
