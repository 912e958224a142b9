#pragma once

#include "drawing/LogicalScreen.h"

#include <string>

// The one drawing interface of the game. Game code hands decoded RGBA buffers (allocated with
// new[]; the drawer takes them over and frees them with delete[]) and draws the returned handles
// in a logical space of logicalWidth x logicalHeight units, origin top left, y downward.
// Handle 0 is "no image"; font handle 0 is the built-in glyph font.
class Drawer {
  public:
    enum Glyph {
        GlyphA,
        GlyphB,
        GlyphC,
        GlyphD,
        GlyphE,
        GlyphF,
        GlyphG,
        GlyphH,
        GlyphI,
        GlyphJ,
        GlyphK,
        GlyphL,
        GlyphM,
        GlyphN,
        GlyphO,
        GlyphP,
        GlyphQ,
        GlyphR,
        GlyphS,
        GlyphT,
        GlyphU,
        GlyphV,
        GlyphW,
        GlyphX,
        GlyphY,
        GlyphZ,
        Glyph0,
        Glyph1,
        Glyph2,
        Glyph3,
        Glyph4,
        Glyph5,
        Glyph6,
        Glyph7,
        Glyph8,
        Glyph9,
        GlyphPeriod,
        GlyphComma,
        GlyphPlus,
        GlyphMinus,
        GlyphExclaim,
        GlyphQuestion,
        GlyphColon,
        NumGlyphs
    };

    enum BlendMode { Alpha = 0, Additive = 1, Subtractive = 2 };

    short logicalWidth = LogicalScreen::Width;
    short logicalHeight = LogicalScreen::Height;

    virtual ~Drawer();

    virtual bool initialise(unsigned short width, unsigned short height, bool fullscreen,
                            int antialias) = 0;
    virtual void initialiseLight(unsigned short width, unsigned short height) = 0;
    virtual unsigned loadImage(unsigned char* pixels, unsigned width, unsigned height) = 0;
    virtual void releaseImage(unsigned handle) = 0;
    virtual int loadPoly(float* points, int n) = 0;
    virtual unsigned loadShader(const std::string& vertexFile, const std::string& fragmentFile) {
        (void)vertexFile;
        (void)fragmentFile;
        return 0;
    }
    virtual bool getShadersAreSupported() const { return false; }
    virtual unsigned loadFont(const std::string& name, float size) = 0;
    virtual void beginDrawing() = 0;
    virtual void endDrawing() = 0;
    // A new[] array of the whole window's pixels (window width x height x 3 RGB bytes, not
    // just the letterboxed band), bottom row first; the caller deletes it.
    virtual unsigned char* getScreenPixels() = 0;
    virtual void useShader(unsigned program, float param) {
        (void)program;
        (void)param;
    }
    virtual void useSecondImage(unsigned handle) { (void)handle; }
    virtual void setBlendMode(BlendMode mode) { (void)mode; }
    virtual void drawImage(unsigned handle, float x, float y, float scaleX = 1.0f,
                           float scaleY = 1.0f, float r = 1.0f, float g = 1.0f, float b = 1.0f,
                           float a = 1.0f) = 0;
    virtual void drawImageRot(unsigned handle, float x, float y, float angle, float pivotX,
                              float pivotY, float scaleX, float scaleY, float r, float g, float b,
                              float a) = 0;
    virtual void drawSubImage(unsigned handle, float x, float y, float fromX, float fromY,
                              float fracW, float fracH, float r = 1.0f, float g = 1.0f,
                              float b = 1.0f, float a = 1.0f) = 0;
    virtual void drawPoly(unsigned polygon, unsigned image, float x, float y, float scaleX,
                          float scaleY, float r, float g, float b, float a) = 0;
    // Glyph font: each character size units square.
    virtual void drawText(const std::string& text, float x, float y, float size, float r, float g,
                          float b, float a) = 0;
    // TrueType font (or the glyph font at size scale x 32 for font 0), wrapped at width units.
    virtual void drawText(const std::string& text, unsigned font, float x, float y, float width,
                          float scale, float r, float g, float b, float a) = 0;
    virtual void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b,
                          float a) = 0;
    virtual void fillRect(float x, float y, float w, float h, unsigned char r, unsigned char g,
                          unsigned char b, unsigned char a) = 0;
    virtual void fillGradient(float x, float y, float w, float h, unsigned char r1,
                              unsigned char g1, unsigned char b1, unsigned char a1,
                              unsigned char r2, unsigned char g2, unsigned char b2,
                              unsigned char a2) = 0;
    virtual void translate(float x, float y) = 0;
    virtual void setViewport(short x, short y, short w, short h) = 0;
    virtual void resetViewport() = 0;
    virtual short getActualWidth() = 0;
    virtual short getActualHeight() = 0;
    virtual void loadGlyph(Glyph glyph, unsigned char* pixels, unsigned int size) = 0;
};
