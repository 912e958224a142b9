#pragma once

#include <vector>

// Every image compiled into the game, listed from the asset folder when the benchmarks are
// configured (the file behind all() is generated).
class EmbeddedCatalogue {
  public:
    struct Entry {
        const char* name;
        const unsigned char* bytes;
        unsigned size;
    };

    static const std::vector<Entry>& all();
};
