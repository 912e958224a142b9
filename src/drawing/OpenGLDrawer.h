#pragma once

#include "drawing/Drawer.h"
#include "drawing/GLWindow.h"
#include "drawing/PolygonStore.h"
#include "drawing/ShaderPrograms.h"
#include "drawing/TextRenderer.h"
#include "drawing/TextureStore.h"

#include <chrono>
#include <string>

class OpenGLFont;

// The drawer of the game: one SDL OpenGL window, fixed-function pipeline, immediate mode. The
// logical space is letterboxed onto the window; every texture is padded to power-of-two sides so
// the drawer also runs where non-power-of-two textures are missing. The drawer draws the
// pictures itself and leaves the window, the textures, the text, the shaders and the polygons
// to one helper each.
// This header deliberately includes no OpenGL header: game code creates the drawer but never
// sees OpenGL types.
class OpenGLDrawer : public Drawer {
  public:
    typedef TextureStore::Image Image;
    typedef PolygonStore::Polygon Polygon;
    typedef GLWindow::Viewport Viewport;

    // The embedded 8 x 8 line texture and, once loaded, its handle (once per process).
    static const unsigned char* line_png;
    static unsigned lineImage;

    OpenGLDrawer(short width, short height);
    ~OpenGLDrawer() override;
    OpenGLDrawer(const OpenGLDrawer&) = delete;
    OpenGLDrawer& operator=(const OpenGLDrawer&) = delete;

    bool initialise(unsigned short width, unsigned short height, bool fullscreen,
                    int antialias) override;
    void initialiseLight(unsigned short width, unsigned short height) override;
    unsigned loadImage(unsigned char* pixels, unsigned width, unsigned height) override;
    void releaseImage(unsigned handle) override;
    int loadPoly(float* points, int n) override;
    unsigned loadShader(const std::string& vertexFile, const std::string& fragmentFile) override;
    bool getShadersAreSupported() const override { return shaders.isAvailable(); }
    unsigned loadFont(const std::string& name, float size) override;
    void beginDrawing() override;
    void endDrawing() override;
    unsigned char* getScreenPixels() override;
    void useShader(unsigned program, float param) override;
    void useSecondImage(unsigned handle) override { secondImage = handle; }
    void setBlendMode(BlendMode mode) override;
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
    short getActualWidth() override { return static_cast<short>(window.getViewport().width); }
    short getActualHeight() override { return static_cast<short>(window.getViewport().height); }
    void loadGlyph(Glyph glyph, unsigned char* pixels, unsigned int size) override;

    // Settles, before SDL_Init, how the window system library is to set video modes.
    static void prepareWindowSystem() { GLWindow::prepareWindowSystem(); }
    // Called after initialise refused a mode and before it is called again: starts SDL's video
    // anew where the library keeps the refused mode's OpenGL settings. The window caption is
    // then to be set again.
    static void forgetRefusedMode() { GLWindow::forgetRefusedMode(); }
    // The samples per pixel of the framebuffer drawn into: 0 without multisampling or a window.
    int getSamples() const { return window.getSamples(); }

    // Shows the next frame no sooner than that moment: its endDrawing finishes the picture,
    // waits for the moment and then swaps. A loop that wants its frames on the display at a
    // steady pace, whatever each costs to draw, names the moment of each.
    void presentAt(std::chrono::steady_clock::time_point moment) { presentMoment = moment; }
    // How long the last endDrawing waited for its moment.
    std::chrono::steady_clock::duration lastPresentWait() const { return presentWait; }

    void setTexInterp(bool linear) { textures.setInterpolation(linear); }
    // With shortcuts (the default) the drawer leaves out work that cannot change the picture:
    // wholly opaque images and fills are drawn without blending, an opaque fill of the whole
    // window becomes a clear, nothing is drawn at alpha 0 nor where an image is wholly
    // transparent, and pictures drawn pixel for pixel are sampled nearest. Without, every layer is
    // a blended, filtered quad: the reference that the pictures with shortcuts are held against.
    void setShortcuts(bool on) { shortcuts = on; }
    // Makes the next initialise install the shader stand-ins as if the OpenGL implementation
    // had no shaders, to exercise that path on machines that do have them.
    void setShadersDisabled(bool disabled) { shadersDisabled = disabled; }

    // Read access for tools and tests.
    const Image* getImage(unsigned handle) const { return textures.find(handle); }
    const Image& getGlyphImage(Glyph glyph) const { return text.getGlyph(glyph); }
    int getGlyphPadding() const { return text.getGlyphPadding(); }
    const Viewport& getViewport() const { return window.getViewport(); }
    unsigned short getWindowWidth() const { return window.getWidth(); }
    unsigned short getWindowHeight() const { return window.getHeight(); }
    const OpenGLFont* getFont(unsigned font) const { return text.getFont(font); }
    size_t getPolygonCount() const { return polygons.size(); }
    const Polygon& getPolygon(size_t index) const { return polygons[index]; }

  private:
    void loadLineImage();
    void applyBlendMode(BlendMode mode);
    // Binds the second image on unit 1 when one is set for this frame.
    void bindSecondImage();
    void drawQuad(const Image& image, float x, float y, float w, float h, float s0, float t0,
                  float s1, float t1, float r, float g, float b, float a, bool oneToOne);
    // GL_BLEND on or off, changed only when it differs.
    void useBlending(bool on);
    // Whether a draw at that alpha leaves the frame as it is and can be left out.
    bool invisible(float a) const;
    // Whether blending takes the alpha of the image and the colour alone, so that where the
    // image's alpha is 0 it leaves the frame as it is.
    bool blendsOwnAlpha() const;
    // Whether a draw at that alpha of something opaque gives its own colours whatever is below.
    bool covers(bool opaque, float a) const;
    // Whether logical units are window pixels at present and (x, y) lies on a pixel's corner.
    bool onPixelGrid(float x, float y) const;
    // Whether the rectangle covers the whole logical space at present.
    bool fillsViewport(float x, float y, float w, float h) const;
    // Whether the rectangle covers the whole window at present.
    bool fillsWindow(float x, float y, float w, float h) const;
    void unbindUnits();

    GLWindow window;
    TextureStore textures;
    TextRenderer text{textures};
    ShaderPrograms shaders;
    PolygonStore polygons;
    unsigned secondImage = 0;
    BlendMode blendMode = Alpha;
    bool blending = true;
    // The translation of the frame so far (translate's sum; reset by beginDrawing).
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    bool insetViewport = false; // setViewport's, until resetViewport
    bool shortcuts = true;
    unsigned linePngSize = 144;
    bool shadersDisabled = false;
    std::chrono::steady_clock::time_point presentMoment{};
    std::chrono::steady_clock::duration presentWait{};
};
