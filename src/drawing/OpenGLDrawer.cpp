#include "drawing/OpenGLDrawer.h"

#include "drawing/ImageLoader.h"

#include "assets/EmbeddedImages.h"

#include <GL/glew.h>

#include <cmath>
#include <thread>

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

} // namespace

OpenGLDrawer::OpenGLDrawer(short width, short height) {
    logicalWidth = width;
    logicalHeight = height;
    if (OpenGLDrawerImages::line_pngSize > 0)
        linePngSize = OpenGLDrawerImages::line_pngSize;
}

OpenGLDrawer::~OpenGLDrawer() = default;

// ---- Window and frame ----------------------------------------------------------------------

bool OpenGLDrawer::initialise(unsigned short width, unsigned short height, bool fullscreen,
                              int antialias) {
    const bool modeSet = window.open(width, height, fullscreen, antialias);
    shaders.setup(shadersDisabled);
    // Without a window there is no context to make textures in; a later call that opens the
    // window does the rest.
    if (!modeSet)
        return false;
    text.initGlyphs();
    window.clear();
    window.letterbox(logicalWidth, logicalHeight);
    window.setupProjectionAndState(logicalWidth, logicalHeight);
    blending = true;
    insetViewport = false;
    applyBlendMode(Alpha);
    loadLineImage();
    return true;
}

void OpenGLDrawer::initialiseLight(unsigned short width, unsigned short height) {
    window.adopt(width, height);
    text.initGlyphs();
    window.letterbox(logicalWidth, logicalHeight);
    window.setupProjectionAndState(logicalWidth, logicalHeight);
    blending = true;
    insetViewport = false;
    applyBlendMode(Alpha);
    loadLineImage();
}

void OpenGLDrawer::loadLineImage() {
    // Once per process; a drawer that does not hold the shared handle (a second drawer) loads
    // its own copy so its lines are textured too.
    if (lineImage != 0 && textures.find(lineImage))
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
    window.beginFrame();
    offsetX = 0.0f;
    offsetY = 0.0f;
}

void OpenGLDrawer::endDrawing() {
    using Clock = std::chrono::steady_clock;
    presentWait = Clock::duration::zero();
    if (presentMoment != Clock::time_point()) {
        // The picture is made now; only the swap waits, so it comes at the moment asked for.
        glFinish();
        const Clock::time_point finished = Clock::now();
        if (finished < presentMoment) {
            std::this_thread::sleep_until(presentMoment);
            presentWait = Clock::now() - finished;
        }
        presentMoment = Clock::time_point();
    }
    window.swap();
    secondImage = 0;
}

unsigned char* OpenGLDrawer::getScreenPixels() {
    return window.readPixels();
}

void OpenGLDrawer::setViewport(short x, short y, short w, short h) {
    window.setViewport(x, y, w, h, logicalWidth, logicalHeight);
    insetViewport = true;
}

void OpenGLDrawer::resetViewport() {
    window.resetViewport(logicalWidth, logicalHeight);
    insetViewport = false;
}

// ---- Images, text, shaders and polygons: kept by the helpers -------------------------------

unsigned OpenGLDrawer::loadImage(unsigned char* pixels, unsigned width, unsigned height) {
    return textures.add(pixels, width, height);
}

void OpenGLDrawer::releaseImage(unsigned handle) {
    textures.release(handle);
}

void OpenGLDrawer::loadGlyph(Glyph glyph, unsigned char* pixels, unsigned int size) {
    text.loadGlyph(glyph, pixels, size);
}

unsigned OpenGLDrawer::loadFont(const std::string& name, float size) {
    return text.loadFont(name, size);
}

void OpenGLDrawer::drawText(const std::string& text, float x, float y, float size, float r, float g,
                            float b, float a) {
    useBlending(true);
    this->text.drawGlyphs(text, x, y, size, r, g, b, a);
}

void OpenGLDrawer::drawText(const std::string& text, unsigned font, float x, float y, float width,
                            float scale, float r, float g, float b, float a) {
    if (font == 0) {
        drawText(text, x, y, scale * 32.0f, r, g, b, a);
        return;
    }
    useBlending(true);
    this->text.drawFont(text, font, x, y, width, scale, r, g, b, a);
}

unsigned OpenGLDrawer::loadShader(const std::string& vertexFile, const std::string& fragmentFile) {
    return shaders.load(vertexFile, fragmentFile);
}

void OpenGLDrawer::useShader(unsigned program, float param) {
    shaders.use(program, param);
}

int OpenGLDrawer::loadPoly(float* points, int n) {
    return polygons.add(points, n);
}

// ---- Drawing -------------------------------------------------------------------------------

void OpenGLDrawer::setBlendMode(BlendMode mode) {
    applyBlendMode(mode);
}

void OpenGLDrawer::applyBlendMode(BlendMode mode) {
    blendMode = mode;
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

void OpenGLDrawer::useBlending(bool on) {
    if (on == blending)
        return;
    if (on)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    blending = on;
}

// Alpha and additive blending add the source times its alpha: nothing at alpha 0. A shader may
// make an alpha of its own, and subtractive blending darkens whatever the alpha.
bool OpenGLDrawer::invisible(float a) const {
    return shortcuts && a <= 0.0f && !shaders.isInUse() &&
           (blendMode == Alpha || blendMode == Additive);
}

// Alpha and additive blending of the source's own alpha: a second image or a shader could bring
// an alpha of its own.
bool OpenGLDrawer::blendsOwnAlpha() const {
    return shortcuts && (blendMode == Alpha || blendMode == Additive) && !shaders.isInUse() &&
           secondImage == 0;
}

// Alpha blending at source alpha 1 is the source itself.
bool OpenGLDrawer::covers(bool opaque, float a) const {
    return opaque && a >= 1.0f && blendMode == Alpha && blendsOwnAlpha();
}

// There every pixel's centre is a texel's centre, where linear filtering takes that one texel
// alone: nearest sampling gives the same picture for less work.
bool OpenGLDrawer::onPixelGrid(float x, float y) const {
    const Viewport& shown = window.getViewport();
    const float left = x + offsetX;
    const float top = y + offsetY;
    return shortcuts && !insetViewport && shown.width == logicalWidth &&
           shown.height == logicalHeight && std::floor(shown.x) == shown.x &&
           std::floor(shown.y) == shown.y && std::floor(left) == left && std::floor(top) == top;
}

// Whether the rectangle covers the whole logical space at present.
bool OpenGLDrawer::fillsViewport(float x, float y, float w, float h) const {
    const float left = x + offsetX;
    const float top = y + offsetY;
    return shortcuts && !insetViewport && left <= 0.0f && top <= 0.0f && left + w >= logicalWidth &&
           top + h >= logicalHeight;
}

// Only where the logical space is the whole window: a letterboxed frame keeps its black bars.
bool OpenGLDrawer::fillsWindow(float x, float y, float w, float h) const {
    const Viewport& shown = window.getViewport();
    const float left = x + offsetX;
    const float top = y + offsetY;
    return shortcuts && !insetViewport && shown.x == 0.0f && shown.y == 0.0f &&
           shown.width == window.getWidth() && shown.height == window.getHeight() && left <= 0.0f &&
           top <= 0.0f && left + w >= logicalWidth && top + h >= logicalHeight;
}

void OpenGLDrawer::bindSecondImage() {
    if (secondImage == 0)
        return;
    const Image* second = textures.find(secondImage);
    if (!second)
        return;
    activeTexture(GL_TEXTURE1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, second->texture);
    textures.filterNearest(*second, false);
    shaders.bindSecondUnit();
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
                            float t0, float s1, float t1, float r, float g, float b, float a,
                            bool oneToOne) {
    if (invisible(a))
        return;
    useBlending(!covers(image.opaque, a));
    activeTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image.texture);
    textures.filterNearest(image, oneToOne && onPixelGrid(x, y));
    shaders.bindBaseUnit();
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
    const Image* found = textures.find(handle);
    if (!found)
        return;
    const Image& image = *found;
    const bool oneToOne = scaleX == 1.0f && scaleY == 1.0f;
    if (!image.opaque && blendsOwnAlpha()) {
        // Only the part where there is some alpha: blending the rest changes nothing.
        if (image.seenRight == 0)
            return;
        const float left = image.seenLeft, top = image.seenTop;
        const float w = image.seenRight - left, h = image.seenBottom - top;
        const float u = image.maxU / image.width, v = image.maxV / image.height;
        drawQuad(image, x + left * scaleX, y + top * scaleY, w * scaleX, h * scaleY, left * u,
                 top * v, (left + w) * u, (top + h) * v, r, g, b, a, oneToOne);
        return;
    }
    drawQuad(image, x, y, image.width * scaleX, image.height * scaleY, 0.0f, 0.0f, image.maxU,
             image.maxV, r, g, b, a, oneToOne);
}

void OpenGLDrawer::drawSubImage(unsigned handle, float x, float y, float fromX, float fromY,
                                float fracW, float fracH, float r, float g, float b, float a) {
    const Image* found = textures.find(handle);
    if (!found)
        return;
    const Image& image = *found;
    const float s0 = image.maxU * fromX;
    const float t0 = image.maxV * fromY;
    // Pixel for pixel only where the part starts and ends on whole texels.
    const float left = image.width * fromX, top = image.height * fromY;
    const float right = left + image.width * fracW, bottom = top + image.height * fracH;
    const bool wholeTexels = std::floor(left) == left && std::floor(top) == top &&
                             std::floor(right) == right && std::floor(bottom) == bottom;
    drawQuad(image, x, y, image.width * fracW, image.height * fracH, s0, t0,
             s0 + image.maxU * fracW, t0 + image.maxV * fracH, r, g, b, a, wholeTexels);
}

void OpenGLDrawer::drawImageRot(unsigned handle, float x, float y, float angle, float pivotX,
                                float pivotY, float scaleX, float scaleY, float r, float g, float b,
                                float a) {
    const Image* found = textures.find(handle);
    if (!found)
        return;
    const Image& image = *found;
    useBlending(true);
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glScalef(scaleX, scaleY, 1.0f);
    glTranslatef(pivotX, pivotY, 0.0f);
    glRotatef(angle, 0.0f, 0.0f, 1.0f);
    glTranslatef(-pivotX, -pivotY, 0.0f);
    glBindTexture(GL_TEXTURE_2D, image.texture);
    textures.filterNearest(image, false);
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
    useBlending(true);
    glBindTexture(GL_TEXTURE_2D, line ? line->texture : 0);
    if (line)
        textures.filterNearest(*line, false);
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
    if (invisible(a / 255.0f))
        return;
    const bool opaque = covers(true, a / 255.0f);
    if (opaque && fillsWindow(x, y, w, h)) {
        glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f); // the next frame's clear, bars and all
        return;
    }
    if (opaque && fillsViewport(x, y, w, h)) {
        // Letterboxed: a clear held to the picture's band by the scissor, the bars left black.
        const Viewport& shown = window.getViewport();
        glScissor(static_cast<GLint>(shown.x), static_cast<GLint>(shown.y),
                  static_cast<GLsizei>(shown.width), static_cast<GLsizei>(shown.height));
        glEnable(GL_SCISSOR_TEST);
        glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    useBlending(!opaque);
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
    useBlending(true);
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
    offsetX += x;
    offsetY += y;
}

void OpenGLDrawer::drawPoly(unsigned polygon, unsigned image, float x, float y, float scaleX,
                            float scaleY, float r, float g, float b, float a) {
    const Image* texture = textures.find(image);
    if (!texture || polygon >= polygons.size())
        return;
    const Polygon& shape = polygons[polygon];
    const int points = shape.count - 1;
    useBlending(true);
    activeTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture->texture);
    textures.filterNearest(*texture, false);
    shaders.bindBaseUnit();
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
