#pragma once

#include <string>

// Decodes PNG and JPEG bytes (embedded or from a file) into plain RGBA buffers for the drawer.
class ImageLoader {
  public:
    struct ImageData {
        unsigned char* pixels = nullptr; // new[] array of width x height x 4 bytes; caller owns it
        unsigned width = 0;
        unsigned height = 0;
    };

    ImageData loadImage(const std::string& fileName);
    ImageData loadImage(const unsigned char* data, unsigned size);
};
