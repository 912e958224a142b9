#pragma once

#include "world/Box.h"

class Authority;

// What a watcher of the ward can see: a 640 x 640 field in the direction it faces, set off its
// box so that it looks ahead (diagonally, from the corner it faces).
class Sight {
  public:
    // An unknown facing looks North.
    static Box of(const Authority& watcher);
};
