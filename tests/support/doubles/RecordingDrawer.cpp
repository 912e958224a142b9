#include "RecordingDrawer.h"

std::vector<RecordingDrawer::Call> RecordingDrawer::callsOf(const std::string& op) const {
    std::vector<Call> result;
    for (const Call& call : calls)
        if (call.op == op)
            result.push_back(call);
    return result;
}

void RecordingDrawer::record(const std::string& op, unsigned handle, std::vector<float> args,
                             const std::string& text) {
    Call call;
    call.op = op;
    call.handle = handle;
    call.args = std::move(args);
    call.text = text;
    calls.push_back(std::move(call));
}

bool RecordingDrawer::initialise(unsigned short width, unsigned short height, bool fullscreen,
                                 int antialias) {
    record("initialise", 0, {float(width), float(height), float(fullscreen), float(antialias)});
    return true;
}

void RecordingDrawer::initialiseLight(unsigned short width, unsigned short height) {
    record("initialiseLight", 0, {float(width), float(height)});
}

unsigned RecordingDrawer::loadImage(unsigned char* pixels, unsigned width, unsigned height) {
    if (!pixels)
        return 0;
    delete[] pixels;
    unsigned handle = nextHandle++;
    images[handle] = ImageSize{width, height};
    record("loadImage", handle, {float(width), float(height)});
    return handle;
}

void RecordingDrawer::releaseImage(unsigned handle) {
    images.erase(handle);
    record("releaseImage", handle, {});
}

int RecordingDrawer::loadPoly(float* points, int n) {
    (void)points;
    record("loadPoly", 0, {float(n)});
    return 0;
}

unsigned RecordingDrawer::loadFont(const std::string& name, float size) {
    record("loadFont", 0, {size}, name);
    if (!fontsSucceed)
        return 0;
    fontsLoaded.push_back(name);
    return static_cast<unsigned>(fontsLoaded.size());
}

void RecordingDrawer::beginDrawing() {
    ++framesBegun;
    record("beginDrawing", 0, {});
}

void RecordingDrawer::endDrawing() {
    ++framesEnded;
    record("endDrawing", 0, {});
}

unsigned char* RecordingDrawer::getScreenPixels() {
    return new unsigned char[size_t(logicalWidth) * size_t(logicalHeight) * 3]();
}

void RecordingDrawer::drawImage(unsigned handle, float x, float y, float scaleX, float scaleY,
                                float r, float g, float b, float a) {
    record("drawImage", handle, {x, y, scaleX, scaleY, r, g, b, a});
}

void RecordingDrawer::drawImageRot(unsigned handle, float x, float y, float angle, float pivotX,
                                   float pivotY, float scaleX, float scaleY, float r, float g,
                                   float b, float a) {
    record("drawImageRot", handle, {x, y, angle, pivotX, pivotY, scaleX, scaleY, r, g, b, a});
}

void RecordingDrawer::drawSubImage(unsigned handle, float x, float y, float fromX, float fromY,
                                   float fracW, float fracH, float r, float g, float b, float a) {
    record("drawSubImage", handle, {x, y, fromX, fromY, fracW, fracH, r, g, b, a});
}

void RecordingDrawer::drawPoly(unsigned polygon, unsigned image, float x, float y, float scaleX,
                               float scaleY, float r, float g, float b, float a) {
    record("drawPoly", image, {float(polygon), x, y, scaleX, scaleY, r, g, b, a});
}

void RecordingDrawer::drawText(const std::string& text, float x, float y, float size, float r,
                               float g, float b, float a) {
    record("drawGlyphText", 0, {x, y, size, r, g, b, a}, text);
}

void RecordingDrawer::drawText(const std::string& text, unsigned font, float x, float y,
                               float width, float scale, float r, float g, float b, float a) {
    record("drawText", font, {x, y, width, scale, r, g, b, a}, text);
}

void RecordingDrawer::drawLine(float x1, float y1, float x2, float y2, float r, float g, float b,
                               float a) {
    record("drawLine", 0, {x1, y1, x2, y2, r, g, b, a});
}

void RecordingDrawer::fillRect(float x, float y, float w, float h, unsigned char r, unsigned char g,
                               unsigned char b, unsigned char a) {
    record("fillRect", 0, {x, y, w, h, float(r), float(g), float(b), float(a)});
}

void RecordingDrawer::fillGradient(float x, float y, float w, float h, unsigned char r1,
                                   unsigned char g1, unsigned char b1, unsigned char a1,
                                   unsigned char r2, unsigned char g2, unsigned char b2,
                                   unsigned char a2) {
    record("fillGradient", 0,
           {x, y, w, h, float(r1), float(g1), float(b1), float(a1), float(r2), float(g2), float(b2),
            float(a2)});
}

void RecordingDrawer::translate(float x, float y) {
    record("translate", 0, {x, y});
}

void RecordingDrawer::setViewport(short x, short y, short w, short h) {
    record("setViewport", 0, {float(x), float(y), float(w), float(h)});
}

void RecordingDrawer::resetViewport() {
    record("resetViewport", 0, {});
}

void RecordingDrawer::loadGlyph(Glyph glyph, unsigned char* pixels, unsigned int size) {
    delete[] pixels;
    record("loadGlyph", 0, {float(glyph), float(size)});
}
