#pragma once

#include "drawing/Drawer.h"

#include <map>
#include <string>
#include <vector>

// A drawer without a window: it records every call with its arguments so tests can check what
// an object or a place draws. Loaded images get handles 1, 2, 3, ... and keep their sizes.
class RecordingDrawer : public Drawer {
  public:
    struct Call {
        std::string op;          // "drawImage", "drawSubImage", "fillRect", "drawText", ...
        unsigned handle = 0;     // image handle, font handle for the font form of drawText
        std::vector<float> args; // the remaining numeric arguments in declaration order
        std::string text;        // drawText's text
    };

    struct ImageSize {
        unsigned width, height;
    };

    std::vector<Call> calls;
    std::map<unsigned, ImageSize> images;
    std::vector<std::string> fontsLoaded;
    unsigned nextHandle = 1;
    bool fontsSucceed = true; // loadFont returns 0 when false
    int framesBegun = 0;
    int framesEnded = 0;

    // Calls of one operation, in order.
    std::vector<Call> callsOf(const std::string& op) const;
    void clear() { calls.clear(); }

    bool initialise(unsigned short width, unsigned short height, bool fullscreen,
                    int antialias) override;
    void initialiseLight(unsigned short width, unsigned short height) override;
    unsigned loadImage(unsigned char* pixels, unsigned width, unsigned height) override;
    void releaseImage(unsigned handle) override;
    int loadPoly(float* points, int n) override;
    unsigned loadFont(const std::string& name, float size) override;
    void beginDrawing() override;
    void endDrawing() override;
    unsigned char* getScreenPixels() override;
    void drawImage(unsigned handle, float x, float y, float scaleX = 1.0f, float scaleY = 1.0f,
                   float r = 1.0f, float g = 1.0f, float b = 1.0f, float a = 1.0f) override;
    void drawImageRot(unsigned handle, float x, float y, float angle, float pivotX, float pivotY,
                      float scaleX, float scaleY, float r, float g, float b, float a) override;
    void drawSubImage(unsigned handle, float x, float y, float fromX, float fromY, float fracW,
                      float fracH, float r = 1.0f, float g = 1.0f, float b = 1.0f,
                      float a = 1.0f) override;
    void drawPoly(unsigned polygon, unsigned image, float x, float y, float scaleX, float scaleY,
                  float r, float g, float b, float a) override;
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
    short getActualWidth() override { return logicalWidth; }
    short getActualHeight() override { return logicalHeight; }
    void loadGlyph(Glyph glyph, unsigned char* pixels, unsigned int size) override;

  private:
    void record(const std::string& op, unsigned handle, std::vector<float> args,
                const std::string& text = std::string());
};
