#pragma once

class Drawer;

// One image compiled into the program, decoded and registered with a drawer the first time that
// drawer is asked for it; later requests get the same handle (DrawerCache).
class EmbeddedImage {
  public:
    struct Picture {
        const unsigned char* data;
        unsigned size;
    };

    // The drawer's handle for the image, 0 when the bytes do not decode.
    static unsigned load(Drawer* drawer, const unsigned char* data, unsigned size);
    // Loads every one of the pictures, in order, so that a drawer's handles come in the same
    // order whichever is chosen, and returns the handle of pictures[index].
    static unsigned loadOneOf(Drawer* drawer, const Picture* pictures, int count, int index);
};
