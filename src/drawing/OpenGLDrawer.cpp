#include "drawing/OpenGLDrawer.h"

#include "drawing/ImageLoader.h"
#include "drawing/OpenGLFont.h"
#include "drawing/TTFSingleton.h"

#include "assets/EmbeddedImages.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <SDL/SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

const unsigned char* OpenGLDrawer::line_png = OpenGLDrawerImages::line_png;
unsigned OpenGLDrawer::lineImage = 0;

namespace {

// Multitexturing, blend equations and the like come through GLEW; without a context (a video
// mode that failed) its pointers are null, so every use goes through these guards.
void activeTexture(GLenum unit) {
    if (glActiveTexture)
        glActiveTexture(unit);
}

void texCoordBoth(float s, float t) {
    if (glMultiTexCoord2f) {
        glMultiTexCoord2f(GL_TEXTURE0, s, t);
        glMultiTexCoord2f(GL_TEXTURE1, s, t);
    } else {
        glTexCoord2f(s, t);
    }
}

void texCoordUnit(GLenum unit, float s, float t) {
    if (glMultiTexCoord2f)
        glMultiTexCoord2f(unit, s, t);
    else if (unit == GL_TEXTURE0)
        glTexCoord2f(s, t);
}

void blendEquation(GLenum mode) {
    if (glBlendEquation)
        glBlendEquation(mode);
}

void report(const char* message) {
    std::cout << message << std::endl;
}

void setAttribute(SDL_GLattr attribute, int value, const char* failure) {
    if (SDL_GL_SetAttribute(attribute, value) < 0)
        report(failure);
}

// Which glyph draws a byte of text, or -1. The font has one case.
int glyphFor(char c) {
    if (c < 33 || c > 122)
        return -1;
    if (c >= 'A' && c <= 'Z')
        return Drawer::GlyphA + (c - 'A');
    if (c >= 'a' && c <= 'z')
        return Drawer::GlyphA + (c - 'a');
    if (c >= '0' && c <= '9')
        return Drawer::Glyph0 + (c - '0');
    switch (c) {
    case '.':
        return Drawer::GlyphPeriod;
    case ',':
        return Drawer::GlyphComma;
    case '+':
        return Drawer::GlyphPlus;
    case '-':
        return Drawer::GlyphMinus;
    case '!':
        return Drawer::GlyphExclaim;
    case '?':
        return Drawer::GlyphQuestion;
    case ':':
        return Drawer::GlyphColon;
    default:
        return -1;
    }
}

} // namespace

OpenGLDrawer::OpenGLDrawer(short width, short height) {
    logicalWidth = width;
    logicalHeight = height;
    if (OpenGLDrawerImages::line_pngSize > 0)
        linePngSize = OpenGLDrawerImages::line_pngSize;
    // Until a window opens there are no textures, but text must still measure sensibly.
    for (Image& glyph : glyphs) {
        glyph.width = 16;
        glyph.height = 16;
    }
    TTFSingleton::getInstance();
}

OpenGLDrawer::~OpenGLDrawer() {
    for (Polygon& polygon : polygons) {
        delete[] polygon.x;
        delete[] polygon.y;
        delete[] polygon.u;
        delete[] polygon.v;
    }
    for (OpenGLFont* font : fonts)
        delete font;
}

// ---- Window and state ----------------------------------------------------------------------

bool OpenGLDrawer::is16Bit() const {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    return info && info->vfmt && info->vfmt->BitsPerPixel == 16;
}

void OpenGLDrawer::prepareWindowSystem() {
    // sdl12-compat (SDL 1.2 on SDL 2) draws a full-screen mode that is not the desktop's size
    // into a framebuffer of its own that it scales onto the desktop, and there the drawing comes
    // out enlarged with its top cut off. Without the scaling the mode is set as classic SDL sets
    // it, the scene letterboxed in the middle of the screen. A choice in the environment stands.
    setenv("SDL12COMPAT_OPENGL_SCALING", "0", 0);
}

void OpenGLDrawer::forgetRefusedMode() {
    // sdl12-compat (which calls itself SDL 1.2.50 and later) goes on asking for the refused
    // multisampling whatever the attributes say, until its video is started again. Classic SDL
    // needs no restart and cannot take one after a refused OpenGL mode.
    const SDL_version* linked = SDL_Linked_Version();
    if (!linked || linked->patch < 50)
        return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
}

int OpenGLDrawer::getSamples() const {
    if (!haveContext)
        return 0;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    return samples;
}

bool OpenGLDrawer::initialise(unsigned short width, unsigned short height, bool fullscreen,
                              int antialias) {
    actualWidth = width;
    actualHeight = height;

    if (is16Bit()) {
        report("OpenGLDrawer: Display is 16bit.");
        setAttribute(SDL_GL_RED_SIZE, 5, "OpenGLDrawer: Could not set red pixel size to 5...");
        setAttribute(SDL_GL_GREEN_SIZE, 5, "OpenGLDrawer: Could not set green pixel size to 5...");
        setAttribute(SDL_GL_BLUE_SIZE, 5, "OpenGLDrawer: Could not set blue pixel size to 5...");
    } else {
        report("OpenGLDrawer: Display is 32bit.");
        setAttribute(SDL_GL_RED_SIZE, 8, "OpenGLDrawer: Could not set red pixel size to 8...");
        setAttribute(SDL_GL_GREEN_SIZE, 8, "OpenGLDrawer: Could not set green pixel size to 8...");
        setAttribute(SDL_GL_BLUE_SIZE, 8, "OpenGLDrawer: Could not set blue pixel size to 8...");
        setAttribute(SDL_GL_ALPHA_SIZE, 8, "OpenGLDrawer: Could not set alpha pixel size to 8...");
    }
    setAttribute(SDL_GL_DEPTH_SIZE, 16, "OpenGLDrawer: Could not set depth size to 16...");
    setAttribute(SDL_GL_DOUBLEBUFFER, 1, "OpenGLDrawer: Could not set double buffering...");
    setAttribute(SDL_GL_SWAP_CONTROL, 1, "OpenGLDrawer: Could not set vertical sync...");
    if (antialias > 0) {
        setAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1,
                     "OpenGLDrawer: Could not set multi sample buffers...");
        setAttribute(SDL_GL_MULTISAMPLESAMPLES, antialias,
                     "OpenGLDrawer: Could not set multi sample samples...");
    } else {
        // SDL keeps attributes between calls: a retry without antialiasing after a failed
        // attempt with it must not ask for multisampling again.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    }

    Uint32 flags = SDL_OPENGL;
    if (fullscreen)
        flags |= SDL_FULLSCREEN;
    else
        setenv("SDL_VIDEO_CENTERED", "1", 1);
    bool modeSet = SDL_SetVideoMode(width, height, 0, flags) != nullptr;
    haveContext = modeSet;

    GLenum glewError = glewInit();
    if (glewError != GLEW_OK)
        std::cout << "GLEW error: " << glewGetErrorString(glewError) << std::endl;
    else
        std::cout << "Using GLEW version: " << glewGetString(GLEW_VERSION) << std::endl;

    setupShaderFunctions();
    // Without a window there is no context to make textures in; a later call that opens the
    // window does the rest.
    if (!modeSet)
        return false;
    initFonts();

    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    letterbox(width, height);
    setupProjectionAndState();
    loadLineImage();
    return true;
}

void OpenGLDrawer::initialiseLight(unsigned short width, unsigned short height) {
    actualWidth = width;
    actualHeight = height;
    initFonts();
    letterbox(width, height);
    setupProjectionAndState();
    loadLineImage();
}

void OpenGLDrawer::letterbox(unsigned short width, unsigned short height) {
    const float logicalAspect = static_cast<float>(logicalHeight) / logicalWidth;
    const float windowAspect = static_cast<float>(height) / width;
    if (logicalAspect == windowAspect) {
        // The viewport of an earlier, letterboxed window must not survive.
        viewport = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
        glViewport(0, 0, width, height);
        return;
    }
    if (logicalAspect > windowAspect) {
        viewport.width = static_cast<float>(logicalWidth) / logicalHeight * height;
        viewport.height = height;
        viewport.y = 0.0f;
        viewport.x = (width - viewport.width) * 0.5f;
    } else {
        viewport.width = width;
        viewport.x = 0.0f;
        viewport.height = width * logicalAspect;
        viewport.y = (height - viewport.height) * 0.5f;
    }
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
               static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
}

void OpenGLDrawer::setupProjectionAndState() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, logicalWidth, logicalHeight, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    blendEquation(GL_FUNC_ADD);
}

void OpenGLDrawer::loadLineImage() {
    // Once per process; a drawer that does not hold the shared handle (a second drawer) loads
    // its own copy so its lines are textured too.
    if (lineImage != 0 && images.count(lineImage))
        return;
    if (!line_png)
        return;
    ImageLoader loader;
    ImageLoader::ImageData data = loader.loadImage(line_png, linePngSize);
    unsigned handle = loadImage(data.pixels, data.width, data.height);
    if (handle != 0)
        lineImage = handle;
}

void OpenGLDrawer::beginDrawing() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
}

void OpenGLDrawer::endDrawing() {
    SDL_GL_SwapBuffers();
    secondImage = 0;
}

unsigned char* OpenGLDrawer::getScreenPixels() {
    SDL_GL_SwapBuffers();
    const size_t bytes = static_cast<size_t>(actualWidth) * actualHeight * 3;
    unsigned char* pixels = new unsigned char[bytes]();
    // Rows of three-byte pixels are not padded to four bytes in the caller's array.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, actualWidth, actualHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    return pixels;
}

// ---- Images --------------------------------------------------------------------------------

bool OpenGLDrawer::isPowerOfTwo(unsigned n) {
    return n != 0 && powerOfTwo(n) == n;
}

unsigned OpenGLDrawer::powerOfTwo(unsigned n) {
    unsigned result = 1;
    while (result < n && result != 0x80000000u)
        result <<= 1;
    return result;
}

unsigned OpenGLDrawer::makeTexture(const unsigned char* pixels, unsigned width, unsigned height,
                                   bool clampToEdge) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const GLint filter = texInterp ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (clampToEdge) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

unsigned OpenGLDrawer::loadImage(unsigned char* pixels, unsigned width, unsigned height) {
    if (!pixels)
        return 0;
    Image image;
    image.width = static_cast<unsigned short>(width);
    image.height = static_cast<unsigned short>(height);
    unsigned textureWidth = width;
    unsigned textureHeight = height;
    if (!isPowerOfTwo(width) || !isPowerOfTwo(height)) {
        textureWidth = powerOfTwo(width);
        textureHeight = powerOfTwo(height);
        const size_t rowBytes = static_cast<size_t>(textureWidth) * 4;
        unsigned char* padded = new unsigned char[rowBytes * textureHeight]();
        // Padding repeats the alpha of each row's last pixel and then the last row, so linear
        // filtering at the right and bottom edges does not fade into black.
        for (unsigned row = 0; row < height; ++row) {
            unsigned char* target = padded + row * rowBytes;
            const unsigned char* source = pixels + static_cast<size_t>(row) * width * 4;
            std::memcpy(target, source, static_cast<size_t>(width) * 4);
            if (width > 0)
                std::memset(target + width * 4, source[width * 4 - 1], rowBytes - width * 4);
        }
        for (unsigned row = height; row < textureHeight && height > 0; ++row)
            std::memcpy(padded + row * rowBytes, padded + (height - 1) * rowBytes, rowBytes);
        delete[] pixels;
        pixels = padded;
        image.maxU = static_cast<float>(width) / textureWidth;
        image.maxV = static_cast<float>(height) / textureHeight;
    }
    image.texture = makeTexture(pixels, textureWidth, textureHeight, true);
    delete[] pixels;

    while (images.count(nextImage))
        ++nextImage;
    images[nextImage] = image;
    return nextImage;
}

void OpenGLDrawer::releaseImage(unsigned handle) {
    auto it = images.find(handle);
    if (it == images.end())
        return;
    glDeleteTextures(1, &it->second.texture);
    images.erase(it);
}

const OpenGLDrawer::Image* OpenGLDrawer::getImage(unsigned handle) const {
    auto it = images.find(handle);
    return it == images.end() ? nullptr : &it->second;
}

// ---- Drawing -------------------------------------------------------------------------------

void OpenGLDrawer::setUniform(int location, int value) {
    // OpenGL ignores location -1 anyway; skipping it keeps the error flag clean.
    if (location != -1)
        uniform1i(location, value);
}

void OpenGLDrawer::bindSecondImage() {
    if (secondImage == 0)
        return;
    auto it = images.find(secondImage);
    if (it == images.end())
        return;
    activeTexture(GL_TEXTURE1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, it->second.texture);
    setUniform(secondUniform, 1);
}

void OpenGLDrawer::unbindUnits() {
    // Without multitexturing there is no unit 1, and disabling "it" would disable unit 0.
    if (glActiveTexture) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

// One textured quadrilateral of a loaded image, on unit 0 and (when set) the second image's
// unit with the same coordinates.
void OpenGLDrawer::drawQuad(const Image& image, float x, float y, float w, float h, float s0,
                            float t0, float s1, float t1, float r, float g, float b, float a) {
    activeTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image.texture);
    setUniform(baseUniform, 0);
    bindSecondImage();
    glColor4f(r, g, b, a);
    glBegin(GL_QUADS);
    texCoordBoth(s0, t0);
    glVertex2f(x, y);
    texCoordBoth(s1, t0);
    glVertex2f(x + w, y);
    texCoordBoth(s1, t1);
    glVertex2f(x + w, y + h);
    texCoordBoth(s0, t1);
    glVertex2f(x, y + h);
    glEnd();
    unbindUnits();
}

void OpenGLDrawer::drawImage(unsigned handle, float x, float y, float scaleX, float scaleY, float r,
                             float g, float b, float a) {
    auto it = images.find(handle);
    if (it == images.end())
        return;
    const Image& image = it->second;
    drawQuad(image, x, y, image.width * scaleX, image.height * scaleY, 0.0f, 0.0f, image.maxU,
             image.maxV, r, g, b, a);
}

void OpenGLDrawer::drawSubImage(unsigned handle, float x, float y, float fromX, float fromY,
                                float fracW, float fracH, float r, float g, float b, float a) {
    auto it = images.find(handle);
    if (it == images.end())
        return;
    const Image& image = it->second;
    const float s0 = image.maxU * fromX;
    const float t0 = image.maxV * fromY;
    drawQuad(image, x, y, image.width * fracW, image.height * fracH, s0, t0,
             s0 + image.maxU * fracW, t0 + image.maxV * fracH, r, g, b, a);
}

void OpenGLDrawer::drawImageRot(unsigned handle, float x, float y, float angle, float pivotX,
                                float pivotY, float scaleX, float scaleY, float r, float g, float b,
                                float a) {
    auto it = images.find(handle);
    if (it == images.end())
        return;
    const Image& image = it->second;
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glScalef(scaleX, scaleY, 1.0f);
    glTranslatef(pivotX, pivotY, 0.0f);
    glRotatef(angle, 0.0f, 0.0f, 1.0f);
    glTranslatef(-pivotX, -pivotY, 0.0f);
    glBindTexture(GL_TEXTURE_2D, image.texture);
    glColor4f(r, g, b, a);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(image.maxU, 0.0f);
    glVertex2f(image.width, 0.0f);
    glTexCoord2f(image.maxU, image.maxV);
    glVertex2f(image.width, image.height);
    glTexCoord2f(0.0f, image.maxV);
    glVertex2f(0.0f, image.height);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopMatrix();
}

void OpenGLDrawer::drawLine(float x1, float y1, float x2, float y2, float r, float g, float b,
                            float a) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f)
        return; // no direction to widen across
    const float ox = 4.0f * -dy / length;
    const float oy = 4.0f * dx / length;
    const Image* line = getImage(lineImage);
    glBindTexture(GL_TEXTURE_2D, line ? line->texture : 0);
    glColor4f(r, g, b, a);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x1 + ox, y1 + oy);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(x2 + ox, y2 + oy);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(x2 - ox, y2 - oy);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(x1 - ox, y1 - oy);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void OpenGLDrawer::fillRect(float x, float y, float w, float h, unsigned char r, unsigned char g,
                            unsigned char b, unsigned char a) {
    glBindTexture(GL_TEXTURE_2D, 0);
    glColor4ub(r, g, b, a);
    glBegin(GL_QUADS);
    glVertex2f(x, y);
    glVertex2f(x + w, y);
    glVertex2f(x + w, y + h);
    glVertex2f(x, y + h);
    glEnd();
}

void OpenGLDrawer::fillGradient(float x, float y, float w, float h, unsigned char r1,
                                unsigned char g1, unsigned char b1, unsigned char a1,
                                unsigned char r2, unsigned char g2, unsigned char b2,
                                unsigned char a2) {
    glBindTexture(GL_TEXTURE_2D, 0);
    glBegin(GL_QUADS);
    glColor4ub(r1, g1, b1, a1);
    glVertex2f(x, y);
    glVertex2f(x + w, y);
    glColor4ub(r2, g2, b2, a2);
    glVertex2f(x + w, y + h);
    glVertex2f(x, y + h);
    glEnd();
}

void OpenGLDrawer::translate(float x, float y) {
    glTranslatef(x, y, 0.0f);
}

void OpenGLDrawer::setViewport(short x, short y, short w, short h) {
    const float sx = viewport.width / logicalWidth;
    const float sy = viewport.height / logicalHeight;
    const int pixelWidth = static_cast<int>(w * sx);
    const int pixelHeight = static_cast<int>(h * sy);
    const int left = static_cast<int>(viewport.x) + static_cast<int>(x * sx);
    const int topOffset = static_cast<int>(y * sy);
    const float lower = actualHeight - viewport.y - (topOffset + pixelHeight);
    glViewport(left, static_cast<GLint>(lower), pixelWidth, pixelHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, w, h, 0);
    glMatrixMode(GL_MODELVIEW);
}

void OpenGLDrawer::resetViewport() {
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
               static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, logicalWidth, logicalHeight, 0);
    glMatrixMode(GL_MODELVIEW);
}

// ---- Glyph font ----------------------------------------------------------------------------

void OpenGLDrawer::initFonts() {
    unsigned char white[16 * 16 * 4];
    std::memset(white, 255, sizeof(white));
    for (int i = 0; i < NumGlyphs; ++i) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
        glyphs[i].texture = texture;
        glyphs[i].width = 16;
        glyphs[i].height = 16;
        glyphs[i].maxU = 1.0f;
        glyphs[i].maxV = 1.0f;
    }
}

void OpenGLDrawer::loadGlyph(Glyph glyph, unsigned char* pixels, unsigned int size) {
    if (static_cast<int>(glyph) < 0 || glyph >= NumGlyphs) {
        delete[] pixels;
        return;
    }
    unsigned side = size;
    if (!isPowerOfTwo(size)) {
        side = powerOfTwo(size);
        glyphPadding = static_cast<int>(side - size);
        const size_t rowBytes = static_cast<size_t>(side) * 4;
        unsigned char* padded = new unsigned char[rowBytes * side]();
        for (unsigned row = 0; row < size && pixels; ++row) {
            unsigned char* target = padded + row * rowBytes;
            const unsigned char* source = pixels + static_cast<size_t>(row) * size * 4;
            std::memcpy(target, source, static_cast<size_t>(size) * 4);
            std::memset(target + size * 4, source[size * 4 - 1], rowBytes - size * 4);
        }
        delete[] pixels;
        pixels = padded;
    }
    if (!pixels)
        return;
    GLuint texture = makeTexture(pixels, side, side, false);
    glDeleteTextures(1, &glyphs[glyph].texture);
    glyphs[glyph].texture = texture;
    glyphs[glyph].width = static_cast<unsigned short>(side);
    glyphs[glyph].height = static_cast<unsigned short>(side);
    glyphs[glyph].maxU = 1.0f;
    glyphs[glyph].maxV = 1.0f;
    delete[] pixels;
}

void OpenGLDrawer::drawText(const std::string& text, float x, float y, float size, float r, float g,
                            float b, float a) {
    const float scale = size / static_cast<float>(glyphs[0].width);
    const int pad = static_cast<int>(glyphPadding * scale);
    const float advance = size - pad;
    float pen = x;
    for (char c : text) {
        int glyph = glyphFor(c);
        if (glyph >= 0) {
            glBindTexture(GL_TEXTURE_2D, glyphs[glyph].texture);
            glColor4f(r, g, b, a);
            glBegin(GL_QUADS);
            glTexCoord2f(0.0f, 0.0f);
            glVertex2f(pen, y);
            glTexCoord2f(1.0f, 0.0f);
            glVertex2f(pen + size, y);
            glTexCoord2f(1.0f, 1.0f);
            glVertex2f(pen + size, y + size);
            glTexCoord2f(0.0f, 1.0f);
            glVertex2f(pen, y + size);
            glEnd();
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        pen += advance;
    }
}

// ---- TrueType fonts ------------------------------------------------------------------------

unsigned OpenGLDrawer::loadFont(const std::string& name, float size) {
    OpenGLFont* font = new OpenGLFont(name, size);
    if (!font->isLoaded()) {
        delete font;
        return 0;
    }
    fonts.push_back(font);
    return static_cast<unsigned>(fonts.size());
}

const OpenGLFont* OpenGLDrawer::getFont(unsigned font) const {
    if (font == 0 || font > fonts.size())
        return nullptr;
    return fonts[font - 1];
}

void OpenGLDrawer::drawText(const std::string& text, unsigned font, float x, float y, float width,
                            float scale, float r, float g, float b, float a) {
    if (font == 0) {
        drawText(text, x, y, scale * 32.0f, r, g, b, a);
        return;
    }
    if (const OpenGLFont* loaded = getFont(font))
        loaded->draw(text, x, y, width, scale, r, g, b, a);
}

// ---- Shaders, blending, polygons -----------------------------------------------------------

void OpenGLDrawer::nullUniform1i(int, int) {}
void OpenGLDrawer::nullUniform1f(int, float) {}
unsigned OpenGLDrawer::nullCreateShaderObject(unsigned) {
    return 0;
}
void OpenGLDrawer::nullShaderSource(unsigned, int, const char**, const int*) {}
void OpenGLDrawer::nullCompileShader(unsigned) {}
unsigned OpenGLDrawer::nullCreateProgramObject() {
    return 0;
}
void OpenGLDrawer::nullAttachObject(unsigned, unsigned) {}
void OpenGLDrawer::nullLinkProgram(unsigned) {}
int OpenGLDrawer::nullGetUniformLocation(unsigned, const char*) {
    return 0;
}
void OpenGLDrawer::nullUseProgramObject(unsigned) {}

void OpenGLDrawer::setupShaderFunctions() {
    bool available = !shadersDisabled && glUniform1iARB && glUniform1fARB &&
                     glCreateShaderObjectARB && glShaderSourceARB && glCompileShaderARB &&
                     glCreateProgramObjectARB && glAttachObjectARB && glLinkProgramARB &&
                     glGetUniformLocationARB && glUseProgramObjectARB;
    if (available) {
        report("Shader support: OpenGL shaders available.");
        uniform1i = glUniform1iARB;
        uniform1f = glUniform1fARB;
        createShaderObject = glCreateShaderObjectARB;
        shaderSource = glShaderSourceARB;
        compileShader = glCompileShaderARB;
        createProgramObject = glCreateProgramObjectARB;
        attachObject = glAttachObjectARB;
        linkProgram = glLinkProgramARB;
        getUniformLocation = glGetUniformLocationARB;
        useProgramObject = glUseProgramObjectARB;
    } else {
        report("Shader support: OpenGL shaders *NOT* available.");
        uniform1i = nullUniform1i;
        uniform1f = nullUniform1f;
        createShaderObject = nullCreateShaderObject;
        shaderSource = nullShaderSource;
        compileShader = nullCompileShader;
        createProgramObject = nullCreateProgramObject;
        attachObject = nullAttachObject;
        linkProgram = nullLinkProgram;
        getUniformLocation = nullGetUniformLocation;
        useProgramObject = nullUseProgramObject;
    }
    shadersAvailable = available;
}

std::string OpenGLDrawer::loadShaderFile(const std::string& name) {
    if (name.empty())
        return std::string();
    std::ifstream file(name.c_str(), std::ios::in | std::ios::binary);
    if (!file)
        return std::string();
    file.seekg(0, std::ios::end);
    std::streamoff length = file.tellg();
    if (length <= 0)
        return std::string();
    file.seekg(0, std::ios::beg);
    std::string content(static_cast<size_t>(length), '\0');
    file.read(&content[0], length);
    content.resize(static_cast<size_t>(file.gcount()));
    return content;
}

void OpenGLDrawer::printInfoLog(unsigned object) {
    if (!shadersAvailable || !glGetObjectParameterivARB || !glGetInfoLogARB)
        return;
    GLint length = 0;
    glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    if (length <= 0)
        return;
    std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
    GLsizei written = 0;
    glGetInfoLogARB(object, length, &written, log.data());
    std::cout << log.data() << std::endl;
}

unsigned OpenGLDrawer::loadShader(const std::string& vertexFile, const std::string& fragmentFile) {
    if (!shadersAvailable)
        return 0;
    unsigned vertex = createShaderObject(GL_VERTEX_SHADER_ARB);
    unsigned fragment = createShaderObject(GL_FRAGMENT_SHADER_ARB);
    std::string vertexSource = loadShaderFile(vertexFile);
    std::string fragmentSource = loadShaderFile(fragmentFile);
    const char* source = vertexSource.c_str();
    shaderSource(vertex, 1, &source, nullptr);
    source = fragmentSource.c_str();
    shaderSource(fragment, 1, &source, nullptr);
    compileShader(vertex);
    compileShader(fragment);
    unsigned program = createProgramObject();
    attachObject(program, vertex);
    attachObject(program, fragment);
    linkProgram(program);

    std::cout << "OpenGLDrawer Shader InfoLog:" << std::endl;
    std::cout << "----------------------------" << std::endl;
    std::cout << vertexFile << ":" << std::endl;
    printInfoLog(vertex);
    std::cout << fragmentFile << ":" << std::endl;
    printInfoLog(fragment);

    baseUniform = getUniformLocation(program, "base");
    secondUniform = getUniformLocation(program, "second");
    shaderParamUniform = getUniformLocation(program, "shaderParam");
    return program;
}

void OpenGLDrawer::useShader(unsigned program, float param) {
    useProgramObject(program);
    // The fixed-function pipeline (program 0) has no uniforms to set.
    if (program != 0 && shaderParamUniform != -1)
        uniform1f(shaderParamUniform, param);
}

void OpenGLDrawer::setBlendMode(BlendMode mode) {
    switch (mode) {
    case Alpha:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        blendEquation(GL_FUNC_ADD);
        break;
    case Additive:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        blendEquation(GL_FUNC_ADD);
        break;
    case Subtractive:
        glBlendFunc(GL_DST_COLOR, GL_SRC_ALPHA);
        blendEquation(GL_FUNC_REVERSE_SUBTRACT);
        break;
    default:
        break;
    }
}

int OpenGLDrawer::loadPoly(float* points, int n) {
    if (!points || n < 1)
        return -1;
    Polygon polygon;
    polygon.count = n + 1;
    polygon.x = new float[n + 1];
    polygon.y = new float[n + 1];
    polygon.u = new float[n + 1];
    polygon.v = new float[n + 1];
    float sumX = 0.0f, sumY = 0.0f;
    float minX = 10000.0f, minY = 10000.0f, maxX = -10000.0f, maxY = -10000.0f;
    for (int i = 0; i < n; ++i) {
        const float px = points[i * 2];
        const float py = points[i * 2 + 1];
        polygon.x[i + 1] = px;
        polygon.y[i + 1] = py;
        sumX += px;
        sumY += py;
        // Each point is compared with both ends of the box: the first point can be the largest.
        if (px < minX)
            minX = px;
        if (px > maxX)
            maxX = px;
        if (py < minY)
            minY = py;
        if (py > maxY)
            maxY = py;
    }
    polygon.x[0] = sumX / n;
    polygon.y[0] = sumY / n;
    const float rangeX = maxX - minX;
    const float rangeY = maxY - minY;
    for (int i = 0; i <= n; ++i) {
        polygon.u[i] = rangeX != 0.0f ? (polygon.x[i] - minX) / rangeX : 0.0f;
        polygon.v[i] = rangeY != 0.0f ? (polygon.y[i] - minY) / rangeY : 0.0f;
    }
    polygons.push_back(polygon);
    return static_cast<int>(polygons.size()) - 1;
}

void OpenGLDrawer::drawPoly(unsigned polygon, unsigned image, float x, float y, float scaleX,
                            float scaleY, float r, float g, float b, float a) {
    auto it = images.find(image);
    if (it == images.end() || polygon >= polygons.size())
        return;
    const Polygon& shape = polygons[polygon];
    const int points = shape.count - 1;
    activeTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, it->second.texture);
    setUniform(baseUniform, 0);
    bindSecondImage();
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glScalef(scaleX, scaleY, 1.0f);
    glColor4f(r, g, b, a);
    glBegin(GL_TRIANGLES);
    for (int i = 1; i <= points; ++i) {
        const int next = i == points ? 1 : i + 1;
        // Unit 1 spreads the second image over each triangle, bottom centre at the centroid.
        texCoordUnit(GL_TEXTURE0, shape.u[0], shape.v[0]);
        texCoordUnit(GL_TEXTURE1, 0.5f, 1.0f);
        glVertex2f(shape.x[0], shape.y[0]);
        texCoordUnit(GL_TEXTURE0, shape.u[i], shape.v[i]);
        texCoordUnit(GL_TEXTURE1, 0.0f, 0.0f);
        glVertex2f(shape.x[i], shape.y[i]);
        texCoordUnit(GL_TEXTURE0, shape.u[next], shape.v[next]);
        texCoordUnit(GL_TEXTURE1, 1.0f, 0.0f);
        glVertex2f(shape.x[next], shape.y[next]);
    }
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPopMatrix();
    unbindUnits();
}
