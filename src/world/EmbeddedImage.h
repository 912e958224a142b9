#pragma once

class Drawer;

// One image compiled into the program, decoded and registered with a drawer the first time that
// drawer is asked for it; later requests get the same handle (DrawerCache).
class EmbeddedImage {
  public:
    // The drawer's handle for the image, 0 when the bytes do not decode.
    static unsigned load(Drawer* drawer, const unsigned char* data, unsigned size);
};
