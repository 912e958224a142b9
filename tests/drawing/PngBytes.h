#pragma once

// Writes small PNG files byte by byte (deflate "stored" blocks, no compression library), so the
// decoder can be fed exactly the colour type a test needs.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace PngBytes {

enum ColourType { Grey = 0, Rgb = 2, Palette = 3, Rgba = 6 };

inline uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

inline void put32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

inline std::string chunk(const std::string& type, const std::string& data) {
    std::string out;
    put32(out, static_cast<uint32_t>(data.size()));
    out += type + data;
    put32(out, crc32(type + data));
    return out;
}

inline std::string zlibStored(const std::string& data) {
    std::string out = "\x78\x01";
    size_t at = 0;
    do {
        size_t length = std::min<size_t>(65535, data.size() - at);
        bool last = at + length == data.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(length & 0xff);
        out += static_cast<char>(length >> 8);
        out += static_cast<char>(~length & 0xff);
        out += static_cast<char>((~length >> 8) & 0xff);
        out += data.substr(at, length);
        at += length;
    } while (at < data.size());
    uint32_t a = 1, b = 0;
    for (unsigned char byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, (b << 16) | a);
    return out;
}

// pixels: rows top to bottom, channels per the colour type (palette: one index per pixel).
inline std::string encode(unsigned width, unsigned height, ColourType type,
                          const std::vector<unsigned char>& pixels,
                          const std::vector<unsigned char>& palette = {}) {
    const unsigned channels = type == Rgba ? 4 : type == Rgb ? 3 : 1;
    std::string header;
    put32(header, width);
    put32(header, height);
    header += static_cast<char>(8); // bit depth
    header += static_cast<char>(type);
    header += std::string(3, '\0'); // compression, filter, interlace
    std::string raw;
    for (unsigned y = 0; y < height; ++y) {
        raw += '\0'; // filter: none
        raw.append(reinterpret_cast<const char*>(&pixels[y * width * channels]), width * channels);
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    png += chunk("IHDR", header);
    if (type == Palette)
        png += chunk("PLTE", std::string(palette.begin(), palette.end()));
    png += chunk("IDAT", zlibStored(raw));
    png += chunk("IEND", "");
    return png;
}

} // namespace PngBytes
