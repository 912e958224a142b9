#include "drawing/OpenGLFont.h"
#include "drawing/TextLayout.h"

#include <gtest/gtest.h>

namespace {

// The font's own character set with made-up metrics: every glyph 10 wide, the space 6.
TextLayout tenWide() {
    std::vector<float> advances;
    for (char c : OpenGLFont::characters)
        advances.push_back(c == ' ' ? 6.0f : 10.0f);
    return TextLayout(OpenGLFont::characters, advances);
}

std::vector<std::string> texts(const std::vector<TextLayout::Line>& lines) {
    std::vector<std::string> result;
    for (const TextLayout::Line& line : lines)
        result.push_back(line.text());
    return result;
}

} // namespace

TEST(TextLayout, WrapsAsTheFontDoes) {
    struct Case {
        const char* why;
        std::string text;
        float width, scale;
        std::vector<std::string> lines;
    } cases[] = {
        {"fits", "abc", 100, 1, {"abc"}},
        {"no space: broken before the byte that overflows",
         "abcdefghij",
         55,
         1,
         {"abcde", "fghij"}},
        {"reaching the width counts as full", "abcde", 50, 1, {"abcd", "e"}},
        {"broken after the last word that fits, no leading space",
         "one two three",
         80,
         1,
         {"one two", "three"}},
        {"the space itself overflowing", "abcd efgh", 45, 1, {"abcd", "efgh"}},
        {"several breaks", "aa bb cc dd", 30, 1, {"aa", "bb", "cc", "dd"}},
        {"'#', '*' and accented bytes are never break points",
         "aaaa#bbbb",
         75,
         1,
         {"aaaa#bb", "bb"}},
        {"each of them takes the width of a space",
         "aa*\xc3\xa9"
         "bbbbbb",
         70,
         1,
         {"aa*\xc3\xa9"
          "bbb",
          "bbb"}},
        {"a newline always breaks", "ab\ncd", 1000, 1, {"ab", "cd"}},
        {"even on an empty line", "\n\nab\n", 1000, 1, {"", "", "ab"}},
        {"a newline after a full line", "abcde\nf", 50, 1, {"abcd", "e", "f"}},
        {"scale 2 doubles the widths", "abcdef", 100, 2, {"abcd", "ef"}},
        // Once a line broke at a space, lines without spaces keep the byte that overflowed.
        {"after a break at a space", "a bcdefghijkl", 45, 1, {"a", "bcdef", "ghijk", "l"}},
        // A lone byte wider than the line stays on it rather than never advancing.
        {"narrower than one glyph", "abc", 5, 1, {"a", "b", "c"}},
    };
    TextLayout layout = tenWide();
    for (const Case& c : cases)
        EXPECT_EQ(texts(layout.wrap(c.text, c.width, c.scale, 30)), c.lines)
            << c.why << ": \"" << c.text << "\"";
}

TEST(TextLayout, PensMoveByScaledAdvancesAndLinesByTheUnscaledLineHeight) {
    TextLayout layout = tenWide();
    std::vector<TextLayout::Line> lines = layout.wrap("ab c#d\ne", 1000, 2, 30);
    ASSERT_EQ(lines.size(), 2u);
    const float xs[] = {0, 20, 40, 52, 72, 84};
    ASSERT_EQ(lines[0].entries.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(lines[0].entries[i].x, xs[i]) << i;
    EXPECT_EQ(lines[0].entries[3].glyph, static_cast<int>(OpenGLFont::characters.find('c')));
    EXPECT_EQ(lines[0].entries[4].glyph, -1); // '#' is not in the font
    EXPECT_FLOAT_EQ(lines[0].y, 0);
    EXPECT_FLOAT_EQ(lines[1].y, 30);
    EXPECT_FLOAT_EQ(lines[1].entries[0].x, 0);

    // The second line of a wrapped text starts at the left edge.
    lines = layout.wrap("one two three", 80, 1, 25);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[1].entries[0].x, 0);
    EXPECT_EQ(lines[1].entries[0].c, 't');
    EXPECT_FLOAT_EQ(lines[1].y, 25);
}

TEST(TextLayout, CharacterSetHoldsTheEightyCharacters) {
    const std::string& set = OpenGLFont::characters;
    ASSERT_EQ(set.size(), 80u);
    EXPECT_EQ(set.substr(0, 26), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(set.substr(26, 26), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(set.substr(52, 10), "0123456789");
    EXPECT_EQ(set.substr(62), "+-=.,;:'?()!\"\\/<> ");
}
