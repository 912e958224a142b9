#include "drawing/TextLayout.h"

std::string TextLayout::Line::text() const {
    std::string result;
    for (const Entry& entry : entries)
        result += entry.c;
    return result;
}

TextLayout::TextLayout(const std::string& characters, const std::vector<float>& advances)
    : characters(characters), advances(advances) {
    std::string::size_type found = characters.find(' ');
    space = found == std::string::npos ? -1 : static_cast<int>(found);
}

float TextLayout::advanceOf(int glyph) const {
    if (glyph < 0 || glyph >= static_cast<int>(advances.size()))
        glyph = space;
    if (glyph < 0 || glyph >= static_cast<int>(advances.size()))
        return 0.0f;
    return advances[glyph];
}

std::vector<TextLayout::Line> TextLayout::wrap(const std::string& text, float width, float scale,
                                               float lineHeight) const {
    std::vector<Line> lines;
    std::vector<Entry> buffer;
    std::vector<size_t> positions; // where each buffered entry came from in the text
    float lineWidth = 0.0f;
    float penY = 0.0f;
    // Once a line has been broken at a space, a later line without spaces keeps the byte that
    // overflowed instead of pushing it on; this holds for the rest of the text.
    bool wrappedAtSpace = false;

    auto emit = [&]() {
        Line line;
        line.y = penY;
        float penX = 0.0f;
        for (Entry entry : buffer) {
            entry.x = penX;
            penX += scale * advanceOf(entry.glyph);
            line.entries.push_back(entry);
        }
        lines.push_back(line);
        penY += lineHeight;
        buffer.clear();
        positions.clear();
        lineWidth = 0.0f;
    };

    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') {
            emit();
            continue;
        }
        // The terminating zero of the character set must not match a zero byte of the text.
        std::string::size_type found = c == '\0' ? std::string::npos : characters.find(c);
        int glyph = found == std::string::npos ? -1 : static_cast<int>(found);
        buffer.push_back(Entry{c, glyph, 0.0f});
        positions.push_back(i);
        lineWidth += scale * advanceOf(glyph);
        if (lineWidth < width)
            continue;

        int breakAt = -1;
        for (int j = static_cast<int>(buffer.size()) - 1; j >= 0; --j) {
            if (buffer[j].glyph >= 0 && buffer[j].glyph == space) {
                breakAt = j;
                break;
            }
        }
        if (breakAt >= 0) {
            i = positions[breakAt];
            buffer.resize(breakAt);
            positions.resize(breakAt);
            wrappedAtSpace = true;
        } else if (!wrappedAtSpace && buffer.size() > 1) {
            // A lone byte wider than the whole line stays, or the text would never advance.
            buffer.pop_back();
            positions.pop_back();
            --i;
        }
        emit();
    }
    if (!buffer.empty())
        emit();
    return lines;
}
