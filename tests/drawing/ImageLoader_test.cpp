/*
 * Feeds ImageLoader pictures built in memory and files written to a temporary folder, then checks
 * the pixels, the size and the exact text printed. Both forms of loadImage go through small
 * wrappers that capture stdout around the call and move the returned pixels into an owning
 * pointer, so a test has the whole outcome in one value. Good images must come back as four bytes
 * per pixel with no row padding. Refused ones must give null pixels, and the printed message tells
 * at which check they stopped.
 */
#include "drawing/ImageLoader.h"

#include "OddFiles.h"
#include "PngBytes.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The result of one load, owning its pixels. A refused image leaves pixels null, so testing the
// pointer is the success check.
struct Decoded {
    std::unique_ptr<unsigned char[]> pixels;
    unsigned width, height;
    std::string output;
};

// The capture has to end before the next one starts, because gtest allows a single stdout capturer
// at a time. The raw pointer is released with delete[] through the unique_ptr.
Decoded decodeBytes(const std::string& bytes) {
    testing::internal::CaptureStdout();
    ImageLoader::ImageData data = ImageLoader().loadImage(
        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
    std::string output = testing::internal::GetCapturedStdout();
    return Decoded{std::unique_ptr<unsigned char[]>(data.pixels), data.width, data.height, output};
}

Decoded decodeFile(const std::string& path) {
    testing::internal::CaptureStdout();
    ImageLoader::ImageData data = ImageLoader().loadImage(path);
    std::string output = testing::internal::GetCapturedStdout();
    return Decoded{std::unique_ptr<unsigned char[]>(data.pixels), data.width, data.height, output};
}

} // namespace

TEST(ImageLoader, RgbaPngYieldsItsPixelsUnchanged) {
    const unsigned w = 5, h = 3;
    std::vector<unsigned char> rgba;
    // The four channels of a pixel differ, so swapped channels would show: pixel 14 is 140, 14,
    // 241, 238. Pixel 0 is 0, 0, 255 with alpha 0, which proves that colour under full
    // transparency survives.
    for (unsigned i = 0; i < w * h; ++i)
        for (unsigned char c :
             {static_cast<unsigned char>(i * 10), static_cast<unsigned char>(i),
              static_cast<unsigned char>(255 - i), static_cast<unsigned char>(i * 17)})
            rgba.push_back(c);
    Decoded image = decodeBytes(PngBytes::encode(w, h, PngBytes::Rgba, rgba));
    ASSERT_TRUE(image.pixels);
    EXPECT_EQ(image.width, w);
    EXPECT_EQ(image.height, h);
    EXPECT_EQ(std::vector<unsigned char>(image.pixels.get(), image.pixels.get() + rgba.size()),
              rgba);
    EXPECT_EQ(image.output, "");
}

// 101 RGB pixels are 303 bytes, which the decoder pads to a 304-byte row.
TEST(ImageLoader, RgbRowsOfAnOddWidthComeOutStraightAndOpaque) {
    const unsigned w = 101, h = 4;
    std::vector<unsigned char> rgb;
    // The values stay within a byte, the largest being 100 ^ 3 = 103, so they can be compared with
    // x, y and x ^ y directly.
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            for (unsigned char c : {static_cast<unsigned char>(x), static_cast<unsigned char>(y),
                                    static_cast<unsigned char>(x ^ y)})
                rgb.push_back(c);
    const std::string png = PngBytes::encode(w, h, PngBytes::Rgb, rgb);

    Decoded image = decodeBytes(png);
    ASSERT_TRUE(image.pixels);
    ASSERT_EQ(image.width, w);
    ASSERT_EQ(image.height, h);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            // The output has 101 * 4 = 404 bytes per row without padding. If the decoder's pad
            // byte were taken for pixel data, row 1 would be off by one byte and row 3 by three.
            const unsigned char* p = &image.pixels[(y * w + x) * 4];
            ASSERT_EQ(p[0], x) << x << "," << y;
            ASSERT_EQ(p[1], y) << x << "," << y;
            ASSERT_EQ(p[2], x ^ y) << x << "," << y;
            ASSERT_EQ(p[3], 255) << x << "," << y;
        }
    EXPECT_EQ(image.output, "ImageLoader: Image 24bit.  Assuming 24bit RGB format.\n");

    // The file form decodes the same, without the message.
    TempDir dir;
    Decoded fromFile = decodeFile(dir.write("odd.png", png));
    ASSERT_TRUE(fromFile.pixels);
    EXPECT_EQ(0, std::memcmp(fromFile.pixels.get(), image.pixels.get(), w * h * 4));
    EXPECT_EQ(fromFile.output, "");
}

TEST(ImageLoader, PaletteAndGreyImagesAreRefused) {
    // The eight values are palette indexes in the first case and grey levels in the second; the
    // nine extra bytes are three RGB palette entries.
    struct Case {
        const char* name;
        std::string png;
    } cases[] = {
        {"palette", PngBytes::encode(4, 2, PngBytes::Palette, {0, 1, 2, 0, 1, 2, 0, 1},
                                     {255, 0, 0, 0, 255, 0, 0, 0, 255})},
        {"grey", PngBytes::encode(4, 2, PngBytes::Grey, {0, 50, 100, 150, 200, 250, 0, 9})},
    };
    for (const Case& c : cases) {
        Decoded image = decodeBytes(c.png);
        EXPECT_FALSE(image.pixels) << c.name;
        EXPECT_EQ(image.width, 0u) << c.name;
        EXPECT_EQ(image.height, 0u) << c.name;
        EXPECT_EQ(image.output, "ImageLoader: Image not 32bits.\n") << c.name;
    }
}

TEST(ImageLoader, BytesThatDoNotDecodeGiveNothingAndSayNothing) {
    std::string good = PngBytes::encode(2, 2, PngBytes::Rgba, std::vector<unsigned char>(16, 7));
    // The 20 bytes keep the PNG signature and end right after the width field, so the magic
    // matches but decoding cannot finish. The JPEG marker is a separate literal because the "b" of
    // "broken" would otherwise be read as part of the last hex escape.
    const std::string cases[] = {"", "not an image at all", good.substr(0, 20),
                                 std::string("\xff\xd8\xff\xe0", 4) + "broken jpeg"};
    for (const std::string& bytes : cases) {
        Decoded image = decodeBytes(bytes);
        EXPECT_FALSE(image.pixels) << bytes.size();
        EXPECT_EQ(image.width, 0u);
        EXPECT_EQ(image.height, 0u);
        EXPECT_EQ(image.output, "") << bytes.size();
    }
    Decoded missing = decodeFile("/nonexistent/picture.png");
    EXPECT_FALSE(missing.pixels);
    EXPECT_EQ(missing.width, 0u);
    EXPECT_EQ(missing.output, "");

    // A null buffer with a nonzero length must be turned away before the length is believed.
    ImageLoader::ImageData none = ImageLoader().loadImage(nullptr, 100);
    EXPECT_EQ(none.pixels, nullptr);
}

TEST(ImageLoader, OnlyPngAndJpegReachTheDecoder) {
    // Formats the decoder knows but the game does not use are refused by their magic before
    // any of their readers runs; each of these crashed one of them.
    std::string gif =
        std::string("GIF89a\x00\x40\x00\x40\xf7\x00\x00", 13) + std::string(768, '\x10') + ",";
    std::string xpm = "/* XPM */\nstatic char * p[] = {\n\"64 64 2 1\",\n\". c #ff0000\",\n\"# "
                      "c #0000ff\",\n\"###\"\n};\n";
    std::string bmp = "BM" + std::string(60, '\0');
    // The GIF header was built with an explicit length of 13, since a plain literal would end at
    // the zero byte after "GIF89a".
    for (const std::string& bytes : {gif, xpm, bmp}) {
        Decoded image = decodeBytes(bytes);
        EXPECT_FALSE(image.pixels) << bytes.substr(0, 6);
        EXPECT_EQ(image.output, "ImageLoader: Image not PNG or JPEG.\n") << bytes.substr(0, 6);
    }
    TempDir dir;
    // The name ends in .png while the content is a GIF, so the refusal must come from the bytes
    // and not from the extension.
    Decoded fromFile = decodeFile(dir.write("item.png", gif));
    EXPECT_FALSE(fromFile.pixels);
    EXPECT_EQ(fromFile.output, "ImageLoader: Image not PNG or JPEG.\n");
}

TEST(ImageLoader, OnlyARegularFileOfAPicturesSizeIsRead) {
    TempDir dir;
    std::string picture = PngBytes::encode(2, 2, PngBytes::Rgba, std::vector<unsigned char>(16, 7));
    for (const OddFiles::Case& odd :
         OddFiles::oneOfEach(dir.path(), "item", "larger than 16 MB", picture)) {
        const std::string& path = odd.path;
        const std::string& reason = odd.reason;
        Decoded image = decodeFile(path);
        EXPECT_FALSE(image.pixels) << path;
        // The message repeats the path exactly as it was passed in, followed by the reason
        // belonging to the case.
        EXPECT_EQ(image.output, "ImageLoader: Skipped " + path + ": " + reason + ".\n");
    }
}

// A header may claim any size; the decoder would allocate for it before reading a pixel.
TEST(ImageLoader, HeadersClaimingHugeSizesAreRefusedBeforeDecoding) {
    std::vector<unsigned char> rgba(4 * 4 * 4, 200);
    std::string png = PngBytes::encode(4, 4, PngBytes::Rgba, rgba);
    std::string hugePng = png;
    // The width sits at offset 16, after the 8-byte signature and the chunk's 4-byte length and
    // 4-byte type, with the high byte first: 0x000186A0 is 100000. The chunk's checksum is left as
    // it was, so the size message also shows that the size is judged first.
    hugePng[16] = 0x00, hugePng[17] = 0x01, hugePng[18] = 0x86, hugePng[19] = 0xA0; // 100000 wide

    // A JPEG frame header (SOF0) for 16000 x 20000 behind a short comment segment.
    const unsigned char jpeg[] = {0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x04, 'h',  'i',  0xFF, 0xC0,
                                  0x00, 0x11, 0x08, 0x4E, 0x20, 0x3E, 0x80, 0x03, 0x01, 0x22,
                                  0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};
    // The comment segment's length of 4 counts its own two bytes plus "hi", and must be stepped
    // over to reach the frame header. There the height comes first, 0x4E20 = 20000, then the
    // width, 0x3E80 = 16000.
    std::string hugeJpeg(reinterpret_cast<const char*>(jpeg), sizeof jpeg);

    for (const std::string& bytes : {hugePng, hugeJpeg}) {
        Decoded image = decodeBytes(bytes);
        EXPECT_FALSE(image.pixels);
        EXPECT_EQ(image.width, 0u);
        EXPECT_EQ(image.output, "ImageLoader: Image too large.\n");
    }
    TempDir dir;
    Decoded fromFile = decodeFile(dir.write("huge.png", hugePng));
    EXPECT_FALSE(fromFile.pixels);
    EXPECT_EQ(fromFile.output, "ImageLoader: Image too large.\n");

    // The same PNG without the altered width decodes, so the refusal above was due to the claimed
    // size alone.
    Decoded normal = decodeBytes(png);
    EXPECT_TRUE(normal.pixels) << "an ordinary picture still decodes";
}
