#pragma once

class Drawer;

// Decodes one image compiled into the program and registers it with the drawer.
class EmbeddedImage {
  public:
    // The drawer's handle for the image, 0 when the bytes do not decode.
    static unsigned load(Drawer* drawer, const unsigned char* data, unsigned size);
};
