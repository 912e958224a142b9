#pragma once

#include <string>
#include <vector>

// An RGB picture, rows from the top: a photograph of the game's window, or a frame read back
// from the drawer.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    bool empty() const { return rgb.empty(); }
    const unsigned char* at(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * width + x) * 3];
    }

    void save(const std::string& path) const;
    // Binary PPM as ImageMagick writes it; comments are allowed between the header fields.
    // Empty when the file is not one.
    static Picture load(const std::string& path);
};

// The share of the pixels of a region that differ clearly (by more than 24 in some channel)
// between two pictures of the same size.
double differingShare(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1);

// Where the tests keep the pictures they take, to look at: $QW_TEST_OUTPUT/screens, or
// /tmp/quorlin-screens; made when missing.
std::string screensFolder();
