#include "RelayDrawer.h"

bool RelayDrawer::initialise(unsigned short w, unsigned short h, bool f, int a) {
    return real.initialise(w, h, f, a);
}
void RelayDrawer::initialiseLight(unsigned short w, unsigned short h) {
    real.initialiseLight(w, h);
}
unsigned RelayDrawer::loadImage(unsigned char* pixels, unsigned w, unsigned h) {
    return real.loadImage(pixels, w, h);
}
void RelayDrawer::releaseImage(unsigned handle) {
    real.releaseImage(handle);
}
int RelayDrawer::loadPoly(float* points, int n) {
    return real.loadPoly(points, n);
}
unsigned RelayDrawer::loadFont(const std::string& name, float size) {
    return real.loadFont(name, size);
}
void RelayDrawer::loadGlyph(Glyph glyph, unsigned char* pixels, unsigned int size) {
    real.loadGlyph(glyph, pixels, size);
}
void RelayDrawer::beginDrawing() {
    real.beginDrawing();
}
void RelayDrawer::endDrawing() {
    real.endDrawing();
}
unsigned char* RelayDrawer::getScreenPixels() {
    return real.getScreenPixels();
}
short RelayDrawer::getActualWidth() {
    return real.getActualWidth();
}
short RelayDrawer::getActualHeight() {
    return real.getActualHeight();
}

void RelayDrawer::setBlendMode(BlendMode mode) {
    paint([this, mode] { real.setBlendMode(mode); });
}
void RelayDrawer::drawImage(unsigned h, float x, float y, float sx, float sy, float r, float g,
                            float b, float a) {
    paint([=] { real.drawImage(h, x, y, sx, sy, r, g, b, a); });
}
void RelayDrawer::drawImageRot(unsigned h, float x, float y, float angle, float px, float py,
                               float sx, float sy, float r, float g, float b, float a) {
    paint([=] { real.drawImageRot(h, x, y, angle, px, py, sx, sy, r, g, b, a); });
}
void RelayDrawer::drawSubImage(unsigned h, float x, float y, float fx, float fy, float fw, float fh,
                               float r, float g, float b, float a) {
    paint([=] { real.drawSubImage(h, x, y, fx, fy, fw, fh, r, g, b, a); });
}
void RelayDrawer::drawPoly(unsigned poly, unsigned image, float x, float y, float sx, float sy,
                           float r, float g, float b, float a) {
    paint([=] { real.drawPoly(poly, image, x, y, sx, sy, r, g, b, a); });
}
void RelayDrawer::drawText(const std::string& text, float x, float y, float size, float r, float g,
                           float b, float a) {
    paint([=] { real.drawText(text, x, y, size, r, g, b, a); });
}
void RelayDrawer::drawText(const std::string& text, unsigned font, float x, float y, float width,
                           float scale, float r, float g, float b, float a) {
    paint([=] { real.drawText(text, font, x, y, width, scale, r, g, b, a); });
}
void RelayDrawer::drawLine(float x1, float y1, float x2, float y2, float r, float g, float b,
                           float a) {
    paint([=] { real.drawLine(x1, y1, x2, y2, r, g, b, a); });
}
void RelayDrawer::fillRect(float x, float y, float w, float h, unsigned char r, unsigned char g,
                           unsigned char b, unsigned char a) {
    paint([=] { real.fillRect(x, y, w, h, r, g, b, a); });
}
void RelayDrawer::fillGradient(float x, float y, float w, float h, unsigned char r1,
                               unsigned char g1, unsigned char b1, unsigned char a1,
                               unsigned char r2, unsigned char g2, unsigned char b2,
                               unsigned char a2) {
    paint([=] { real.fillGradient(x, y, w, h, r1, g1, b1, a1, r2, g2, b2, a2); });
}
void RelayDrawer::translate(float x, float y) {
    paint([=] { real.translate(x, y); });
}
void RelayDrawer::setViewport(short x, short y, short w, short h) {
    paint([=] { real.setViewport(x, y, w, h); });
}
void RelayDrawer::resetViewport() {
    paint([this] { real.resetViewport(); });
}
