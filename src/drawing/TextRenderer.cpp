#include "drawing/TextRenderer.h"

#include "drawing/OpenGLFont.h"
#include "drawing/TTFSingleton.h"
#include "drawing/TextureSize.h"

#include <GL/glew.h>

#include <cstring>

namespace {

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

TextRenderer::TextRenderer(const TextureStore& textures) : textures(textures) {
    // Until a window opens there are no textures, but text must still measure sensibly.
    for (TextureStore::Image& glyph : glyphs) {
        glyph.width = 16;
        glyph.height = 16;
    }
    TTFSingleton::getInstance();
}

TextRenderer::~TextRenderer() {
    for (OpenGLFont* font : fonts)
        delete font;
}

void TextRenderer::initGlyphs() {
    unsigned char white[16 * 16 * 4];
    std::memset(white, 255, sizeof(white));
    for (TextureStore::Image& glyph : glyphs) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
        glyph.texture = texture;
        glyph.width = 16;
        glyph.height = 16;
        glyph.maxU = 1.0f;
        glyph.maxV = 1.0f;
    }
}

void TextRenderer::loadGlyph(Drawer::Glyph glyph, unsigned char* pixels, unsigned int size) {
    if (static_cast<int>(glyph) < 0 || glyph >= Drawer::NumGlyphs) {
        delete[] pixels;
        return;
    }
    GLuint texture = 0;
    unsigned side = size;
    if (TextureSize::isPowerOfTwo(size)) {
        if (!pixels)
            return;
        texture = textures.makeTexture(pixels, side, side, false);
        delete[] pixels;
    } else {
        side = TextureSize::powerOfTwo(size);
        glyphPadding = static_cast<int>(side - size);
        // Even without pixels the glyph becomes a texture, a transparent one.
        std::vector<unsigned char> padded =
            TextureStore::pad(pixels, size, size, side, side, TextureStore::Padding::Glyph);
        delete[] pixels;
        texture = textures.makeTexture(padded.data(), side, side, false);
    }
    glDeleteTextures(1, &glyphs[glyph].texture);
    glyphs[glyph].texture = texture;
    glyphs[glyph].width = static_cast<unsigned short>(side);
    glyphs[glyph].height = static_cast<unsigned short>(side);
    glyphs[glyph].maxU = 1.0f;
    glyphs[glyph].maxV = 1.0f;
}

void TextRenderer::drawGlyphs(const std::string& text, float x, float y, float size, float r,
                              float g, float b, float a) const {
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

unsigned TextRenderer::loadFont(const std::string& name, float size) {
    OpenGLFont* font = new OpenGLFont(name, size);
    if (!font->isLoaded()) {
        delete font;
        return 0;
    }
    fonts.push_back(font);
    return static_cast<unsigned>(fonts.size());
}

const OpenGLFont* TextRenderer::getFont(unsigned font) const {
    if (font == 0 || font > fonts.size())
        return nullptr;
    return fonts[font - 1];
}

void TextRenderer::drawFont(const std::string& text, unsigned font, float x, float y, float width,
                            float scale, float r, float g, float b, float a) const {
    if (const OpenGLFont* loaded = getFont(font))
        loaded->draw(text, x, y, width, scale, r, g, b, a);
}
