#pragma once

#include "drawing/Drawer.h"

// The embedded images of the bitmap glyph font, one 64 x 64 picture per Drawer::Glyph.
class GlyphFont {
  public:
    struct Source {
        const unsigned char* data; // null when the image is missing from this build
        unsigned size;
    };

    static Source getSource(Drawer::Glyph glyph);

    // Decodes every glyph image in enumeration order and hands it to the drawer (the
    // application's loadGlyphs step). A glyph whose image does not decode stays as it was.
    static void loadInto(Drawer* drawer);
};
