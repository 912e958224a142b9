#pragma once

#include "drawing/Drawer.h"

#include <functional>
#include <string>

// Hands loading, the frame's begin and end and every question to another drawer, and each
// drawing call (images, text, lines, fills, blending, translation, viewports) to paint(), which
// makes it on that drawer at once unless a test's drawer keeps it for later or drops it. Shaders
// stay off, as in a drawer without them.
class RelayDrawer : public Drawer {
  public:
    explicit RelayDrawer(Drawer& real) : real(real) {}

    bool initialise(unsigned short w, unsigned short h, bool f, int a) override;
    void initialiseLight(unsigned short w, unsigned short h) override;
    unsigned loadImage(unsigned char* pixels, unsigned w, unsigned h) override;
    void releaseImage(unsigned handle) override;
    int loadPoly(float* points, int n) override;
    unsigned loadFont(const std::string& name, float size) override;
    void loadGlyph(Glyph glyph, unsigned char* pixels, unsigned int size) override;
    void beginDrawing() override;
    void endDrawing() override;
    unsigned char* getScreenPixels() override;
    short getActualWidth() override;
    short getActualHeight() override;

    void setBlendMode(BlendMode mode) override;
    void drawImage(unsigned h, float x, float y, float sx, float sy, float r, float g, float b,
                   float a) override;
    void drawImageRot(unsigned h, float x, float y, float angle, float px, float py, float sx,
                      float sy, float r, float g, float b, float a) override;
    void drawSubImage(unsigned h, float x, float y, float fx, float fy, float fw, float fh, float r,
                      float g, float b, float a) override;
    void drawPoly(unsigned poly, unsigned image, float x, float y, float sx, float sy, float r,
                  float g, float b, float a) override;
    void drawText(const std::string& text, float x, float y, float size, float r, float g, float b,
                  float a) override;
    void drawText(const std::string& text, unsigned font, float x, float y, float width,
                  float scale, float r, float g, float b, float a) override;
    void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b,
                  float a) override;
    void fillRect(float x, float y, float w, float h, unsigned char r, unsigned char g,
                  unsigned char b, unsigned char a) override;
    void fillGradient(float x, float y, float w, float h, unsigned char r1, unsigned char g1,
                      unsigned char b1, unsigned char a1, unsigned char r2, unsigned char g2,
                      unsigned char b2, unsigned char a2) override;
    void translate(float x, float y) override;
    void setViewport(short x, short y, short w, short h) override;
    void resetViewport() override;

  protected:
    // One drawing call, ready to be made on the other drawer.
    virtual void paint(std::function<void()> call) { call(); }

    Drawer& real;
};
