#pragma once

#include <string>
#include <vector>

// Word wrapping of the TrueType text, kept apart from the pixels so the rules can be checked on
// their own. A line is filled until its width reaches the limit; it then breaks at its last
// space, or before the byte that overflowed; a newline always breaks.
class TextLayout {
  public:
    struct Entry {
        char c;    // the byte of the text
        int glyph; // index into the character set, -1 when the font does not hold the byte
        float x;   // pen position from the line's start, in units (scale applied)
    };

    struct Line {
        std::vector<Entry> entries;
        float y; // top of the line below the first line's top
        std::string text() const;
    };

    // advances[i] is the pen advance of characters[i] in pixels; bytes not in the set take the
    // advance of the space.
    TextLayout(const std::string& characters, const std::vector<float>& advances);

    // Every line in drawing order, including the empty lines a newline or a break can leave.
    std::vector<Line> wrap(const std::string& text, float width, float scale,
                           float lineHeight) const;

    float advanceOf(int glyph) const;

  private:
    std::string characters;
    std::vector<float> advances;
    int space;
};
