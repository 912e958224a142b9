// Image bytes, decoded by the memory form of ImageLoader::loadImage (SDL_image: PNG and JPEG).

#include "FuzzCheck.h"
#include "SilentOutput.h"
#include "drawing/ImageLoader.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The loader reports with printf.
    SilentOutput::silenceStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ImageLoader::ImageData image = ImageLoader().loadImage(data, static_cast<unsigned>(size));
    if (image.pixels) {
        QW_FUZZ_CHECK(image.width > 0 && image.height > 0);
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
