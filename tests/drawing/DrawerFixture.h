#pragma once

// A real OpenGL drawer on a real window (under Xvfb on the build machines): the tests draw and
// read the pixels back. SDL video is initialised once per process; every test gets a fresh
// drawer on the one window, which each initialise resizes.

#include "drawing/OpenGLDrawer.h"

#include "FramePixels.h"

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Channels within a small tolerance, for colours that go through blending arithmetic.
inline ::testing::AssertionResult near(const Rgb& actual, const Rgb& expected, int tolerance = 2) {
    if (std::abs(actual.r - expected.r) <= tolerance &&
        std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " is not within " << tolerance << " of " << expected;
}

// A new[] buffer of one colour, as the drawer takes it over.
inline unsigned char* solidPixels(unsigned width, unsigned height, unsigned char r, unsigned char g,
                                  unsigned char b, unsigned char a = 255) {
    unsigned char* pixels = new unsigned char[static_cast<size_t>(width) * height * 4];
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        pixels[i * 4] = r;
        pixels[i * 4 + 1] = g;
        pixels[i * 4 + 2] = b;
        pixels[i * 4 + 3] = a;
    }
    return pixels;
}

class DrawerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static bool videoReady = false;
        if (!videoReady) {
            ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0)
                << "These tests need an X display (DISPLAY, e.g. Xvfb): " << SDL_GetError();
            videoReady = true;
        }
    }

    void SetUp() override { open(1280, 800); }

    void TearDown() override { delete drawer; }

    // A fresh drawer on a window of that size; the previous drawer goes.
    void open(unsigned short width, unsigned short height) {
        delete drawer;
        drawer = new OpenGLDrawer(1280, 800);
        testing::internal::CaptureStdout();
        bool opened = drawer->initialise(width, height, false, 0);
        initialiseOutput = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(opened) << initialiseOutput;
        windowHeight = height;
    }

    // One window pixel of the frame being drawn (before it is presented), y from the top.
    Rgb pixel(int x, int y) {
        unsigned char rgb[3] = {0, 0, 0};
        readFramePixels(x, windowHeight - 1 - y, 1, 1, rgb);
        return Rgb{rgb[0], rgb[1], rgb[2]};
    }

    // The window pixels of a rectangle, rows top to bottom, RGB.
    std::vector<unsigned char> region(int x, int y, int w, int h) {
        std::vector<unsigned char> bottomUp(static_cast<size_t>(w) * h * 3);
        readFramePixels(x, windowHeight - y - h, w, h, bottomUp.data());
        std::vector<unsigned char> topDown(bottomUp.size());
        for (int row = 0; row < h; ++row)
            std::memcpy(&topDown[static_cast<size_t>(row) * w * 3],
                        &bottomUp[static_cast<size_t>(h - 1 - row) * w * 3],
                        static_cast<size_t>(w) * 3);
        return topDown;
    }

    // Columns of row y (window pixels) in [x0, x1) whose colour is c.
    int countInRow(int y, int x0, int x1, const Rgb& c) {
        std::vector<unsigned char> row = region(x0, y, x1 - x0, 1);
        int count = 0;
        for (int i = 0; i < x1 - x0; ++i)
            if (Rgb{row[i * 3], row[i * 3 + 1], row[i * 3 + 2]} == c)
                ++count;
        return count;
    }

    static unsigned char* solid(unsigned width, unsigned height, unsigned char r, unsigned char g,
                                unsigned char b, unsigned char a = 255) {
        return solidPixels(width, height, r, g, b, a);
    }

    unsigned loadSolid(unsigned width, unsigned height, unsigned char r, unsigned char g,
                       unsigned char b, unsigned char a = 255) {
        return drawer->loadImage(solid(width, height, r, g, b, a), width, height);
    }

    OpenGLDrawer* drawer = nullptr;
    std::string initialiseOutput;
    int windowHeight = 800;
};

const Rgb black{0, 0, 0};
const Rgb white{255, 255, 255};
const Rgb red{255, 0, 0};
const Rgb green{0, 255, 0};
const Rgb blue{0, 0, 255};
