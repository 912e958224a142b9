#pragma once

// The sides of the drawer's textures: every texture is a power of two wide and high, so the
// game also runs where non-power-of-two textures are missing.
class TextureSize {
  public:
    static bool isPowerOfTwo(unsigned n);
    // The smallest power of two not below n (1 for 0), at most 2^31.
    static unsigned powerOfTwo(unsigned n);
};
