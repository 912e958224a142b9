#pragma once

#include <string>
#include <vector>

// The list of every image compiled into the program, with the pixel size the game's drawing
// positions and collision boxes assume. Load sites use the embedded names directly; this list
// is for checking the art and for looking at it all at once.
class ImageCatalogue {
  public:
    struct Entry {
        const char* group;         // folder under assets/images, e.g. "Images", "NurseImages"
        const char* name;          // file name without extension, e.g. "coffin"
        const char* format;        // "png" or "jpg"
        const unsigned char* data; // the embedded file; null when the image is missing
        unsigned size;             // its length in bytes
        unsigned width, height;    // the size it must have
    };

    static const std::vector<Entry>& entries();
    static const Entry* find(const std::string& group, const std::string& name);
};
