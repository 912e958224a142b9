#pragma once

#include "drawing/Drawer.h"

#include <map>
#include <string>
#include <vector>

class OpenGLFont;

// The drawer of the game: one SDL OpenGL window, fixed-function pipeline, immediate mode. The
// logical space is letterboxed onto the window; every texture is padded to power-of-two sides so
// the drawer also runs where non-power-of-two textures are missing.
// This header deliberately includes no OpenGL header: game code creates the drawer but never
// sees OpenGL types. The shader entry table below uses the plain C types that match the ARB
// prototypes on this platform (GLhandleARB is unsigned int, GLint int, GLsizei int).
class OpenGLDrawer : public Drawer {
  public:
    struct Image {
        unsigned texture = 0;
        unsigned short width = 0;  // as loaded, not padded
        unsigned short height = 0; // as loaded, not padded
        float maxU = 1.0f;         // width / padded width
        float maxV = 1.0f;         // height / padded height
    };

    // Entry 0 is the centroid, entries 1..N the points in the order given.
    struct Polygon {
        float* x = nullptr;
        float* y = nullptr;
        float* u = nullptr;
        float* v = nullptr;
        int count = 0; // N + 1
    };

    struct Viewport {
        float x, y, width, height;
    };

    typedef void (*Uniform1iFunction)(int location, int value);
    typedef void (*Uniform1fFunction)(int location, float value);
    typedef unsigned (*CreateShaderObjectFunction)(unsigned type);
    typedef void (*ShaderSourceFunction)(unsigned shader, int count, const char** strings,
                                         const int* lengths);
    typedef void (*CompileShaderFunction)(unsigned shader);
    typedef unsigned (*CreateProgramObjectFunction)();
    typedef void (*AttachObjectFunction)(unsigned program, unsigned shader);
    typedef void (*LinkProgramFunction)(unsigned program);
    typedef int (*GetUniformLocationFunction)(unsigned program, const char* name);
    typedef void (*UseProgramObjectFunction)(unsigned program);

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
    bool getShadersAreSupported() const override { return shadersAvailable; }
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
    short getActualWidth() override { return static_cast<short>(viewport.width); }
    short getActualHeight() override { return static_cast<short>(viewport.height); }
    void loadGlyph(Glyph glyph, unsigned char* pixels, unsigned int size) override;

    // Settles, before SDL_Init, how the window system library is to set video modes.
    static void prepareWindowSystem();
    // Called after initialise refused a mode and before it is called again: starts SDL's video
    // anew where the library keeps the refused mode's OpenGL settings (see the source). The
    // window caption is then to be set again.
    static void forgetRefusedMode();
    // The samples per pixel of the framebuffer drawn into: 0 without multisampling or a window.
    int getSamples() const;

    void setTexInterp(bool linear) { texInterp = linear; }
    bool is16Bit() const;
    static bool isPowerOfTwo(unsigned n);
    static unsigned powerOfTwo(unsigned n);

    // Installs the ARB entry points when GLEW has them, else the do-nothing fallbacks.
    void setupShaderFunctions();
    // Makes the next setupShaderFunctions install the fallbacks as if the OpenGL implementation
    // had no shaders, to exercise that path on machines that do have them.
    void setShadersDisabled(bool disabled) { shadersDisabled = disabled; }
    static std::string loadShaderFile(const std::string& name);
    void printInfoLog(unsigned object);

    // Read access for tools and tests.
    const Image* getImage(unsigned handle) const;
    const Image& getGlyphImage(Glyph glyph) const { return glyphs[glyph]; }
    int getGlyphPadding() const { return glyphPadding; }
    const Viewport& getViewport() const { return viewport; }
    unsigned short getWindowWidth() const { return actualWidth; }
    unsigned short getWindowHeight() const { return actualHeight; }
    const OpenGLFont* getFont(unsigned font) const;
    size_t getPolygonCount() const { return polygons.size(); }
    const Polygon& getPolygon(size_t index) const { return polygons[index]; }

    static void nullUniform1i(int location, int value);
    static void nullUniform1f(int location, float value);
    static unsigned nullCreateShaderObject(unsigned type);
    static void nullShaderSource(unsigned shader, int count, const char** strings,
                                 const int* lengths);
    static void nullCompileShader(unsigned shader);
    static unsigned nullCreateProgramObject();
    static void nullAttachObject(unsigned program, unsigned shader);
    static void nullLinkProgram(unsigned program);
    static int nullGetUniformLocation(unsigned program, const char* name);
    static void nullUseProgramObject(unsigned program);

  private:
    void initFonts();
    void letterbox(unsigned short width, unsigned short height);
    void setupProjectionAndState();
    void loadLineImage();
    unsigned makeTexture(const unsigned char* pixels, unsigned width, unsigned height,
                         bool clampToEdge);
    // Binds the second image on unit 1 when one is set for this frame.
    void bindSecondImage();
    void drawQuad(const Image& image, float x, float y, float w, float h, float s0, float t0,
                  float s1, float t1, float r, float g, float b, float a);
    void unbindUnits();
    void setUniform(int location, int value);

    std::map<unsigned, Image> images;
    std::vector<Polygon> polygons;
    Image glyphs[NumGlyphs];
    int glyphPadding = 0;
    std::vector<OpenGLFont*> fonts;
    unsigned secondImage = 0;
    int baseUniform = -1;
    int secondUniform = -1;
    int shaderParamUniform = -1;
    unsigned nextImage = 1;
    unsigned short actualWidth = 1024;
    unsigned short actualHeight = 768;
    Viewport viewport = {0.0f, 0.0f, 1024.0f, 768.0f};
    bool texInterp = true;
    bool shadersAvailable = true;
    Uniform1iFunction uniform1i = nullUniform1i;
    Uniform1fFunction uniform1f = nullUniform1f;
    CreateShaderObjectFunction createShaderObject = nullCreateShaderObject;
    ShaderSourceFunction shaderSource = nullShaderSource;
    CompileShaderFunction compileShader = nullCompileShader;
    CreateProgramObjectFunction createProgramObject = nullCreateProgramObject;
    AttachObjectFunction attachObject = nullAttachObject;
    LinkProgramFunction linkProgram = nullLinkProgram;
    GetUniformLocationFunction getUniformLocation = nullGetUniformLocation;
    UseProgramObjectFunction useProgramObject = nullUseProgramObject;
    unsigned linePngSize = 144;
    bool shadersDisabled = false;
    bool haveContext = false; // a video mode has been set, so OpenGL calls reach a context
};
