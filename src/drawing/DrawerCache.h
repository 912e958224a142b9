#pragma once

#include <string>

class Drawer;

// What a drawer has been given once, handed out again: each embedded image and each picture file
// is decoded and made a texture once per drawer, each font file and size opened once per drawer,
// however many objects ask. The drawer's own handles are returned as they are. A drawer's entries
// go with it. Refusals are not kept, so a failure is retried (and reported) on every request.
class DrawerCache {
  public:
    // The drawer's handle for the image compiled into the program at data, 0 when the bytes do
    // not decode.
    static unsigned embeddedImage(Drawer* drawer, const unsigned char* data, unsigned size);
    struct Picture {
        unsigned handle = 0; // 0 when the file does not decode or the drawer refuses it
        unsigned width = 0;  // as decoded
        unsigned height = 0;
    };
    // The drawer's handle for the picture file at path, with its size: decoded and made a
    // texture once per drawer, however many objects (the items of a heap) show it.
    static Picture pictureFile(Drawer* drawer, const std::string& path);
    // The drawer's handle for the font, 0 (the glyph font) when it cannot be opened.
    static unsigned font(Drawer* drawer, const std::string& name, float size);

    // Called by the drawer as it goes.
    static void forget(const Drawer* drawer);
};
