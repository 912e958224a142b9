#include "drawing/TextureSize.h"

bool TextureSize::isPowerOfTwo(unsigned n) {
    return n != 0 && powerOfTwo(n) == n;
}

unsigned TextureSize::powerOfTwo(unsigned n) {
    unsigned result = 1;
    while (result < n && result != 0x80000000u)
        result <<= 1;
    return result;
}
