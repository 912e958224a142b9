// Image bytes, decoded by the memory form of ImageLoader::loadImage (SDL_image: PNG and JPEG).
//
// Only the two formats the game ships are fed to the decoder, and only at sizes it could meet.
// SDL_image believes a header's size and its PNG reader ignores short reads, so a 700-byte
// JPEG that claims 16000 x 20000 pixels takes 18 s and 2.3 GB to decode, and a PNG chunk that
// claims 2 GB makes libpng allocate 2 GB and checksum it. Those are the libraries' limits, not
// the loader's; left in, they would drown every other finding in timeouts and out-of-memory
// reports.

#include "FuzzCheck.h"
#include "SilentOutput.h"
#include "drawing/ImageLoader.h"

#include <cstdint>
#include <cstring>

namespace {

// Twice the widest and the tallest picture of the game (1024 x 885).
const uint32_t MaxSide = 2048;
// Far beyond any chunk of a 4 KB input, small enough that skipping it costs nothing.
const uint32_t MaxPngChunk = 1u << 20;

uint32_t big32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t big16(const uint8_t* p) {
    return uint32_t(p[0]) << 8 | p[1];
}

bool pngFits(const uint8_t* data, size_t size) {
    // The header chunk comes first: 8 signature bytes, length, "IHDR", width, height.
    if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0 &&
        (big32(data + 16) > MaxSide || big32(data + 20) > MaxSide))
        return false;
    for (size_t at = 8; at + 8 <= size;) {
        uint32_t length = big32(data + at);
        if (length > MaxPngChunk)
            return false;
        at += 12 + size_t(length);
    }
    return true;
}

bool jpegFits(const uint8_t* data, size_t size) {
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) {
            ++at; // libjpeg skips stray bytes to the next marker, and so must this
            continue;
        }
        uint8_t marker = data[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2; // no length
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return true; // the image data begins (or ends) here: no frame header after this
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && at + 9 <= size &&
            (big16(data + at + 5) > MaxSide || big16(data + at + 7) > MaxSide))
            return false;
        at += 2 + big16(data + at + 2);
    }
    return true;
}

bool worthDecoding(const uint8_t* data, size_t size) {
    static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, pngSignature, 8) == 0)
        return pngFits(data, size);
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8)
        return jpegFits(data, size);
    return size < 2; // the empty and one-byte inputs still test the loader's own refusal
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The loader reports with printf.
    SilentOutput::silenceStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!worthDecoding(data, size))
        return -1; // kept out of the corpus
    ImageLoader::ImageData image = ImageLoader().loadImage(data, static_cast<unsigned>(size));
    if (image.pixels) {
        QW_FUZZ_CHECK(image.width > 0 && image.height > 0);
        QW_FUZZ_CHECK(image.width <= MaxSide && image.height <= MaxSide);
        // The whole buffer is ours to read: AddressSanitizer catches a short one.
        const unsigned char* last =
            image.pixels + static_cast<size_t>(image.width) * image.height * 4 - 1;
        volatile unsigned char touch = *last;
        (void)touch;
        delete[] image.pixels;
    } else {
        QW_FUZZ_CHECK(image.width == 0 && image.height == 0);
    }
    return 0;
}
