#include "DrawerFixture.h"

#include "drawing/OpenGLFont.h"
#include "drawing/TextureSize.h"

#include "TempDir.h"

#include <SDL/SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>

namespace {

// Faces of fonts-dejavu-core, which the build machines install.
const char serifName[] = "DejaVuSerif.ttf";
const char sansName[] = "DejaVuSans.ttf";

std::string systemFont(const char* name) {
    return OpenGLFont::getFontPath(name).getPath();
}

bool isFontFile(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return (ext == ".ttf" || ext == ".otf") && std::filesystem::is_regular_file(path);
}

void copyFile(const std::string& from, const std::string& to) {
    std::filesystem::create_directories(std::filesystem::path(to).parent_path());
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

// A home folder and a data folder of our own, so only the files a test puts there are found.
struct FontFolders {
    TempDir dir;
    std::string home = dir.makeDir("home");
    std::string data = dir.makeDir("data");
    ScopedEnv homeVariable{"HOME", home.c_str()};
    ScopedEnv dataVariable{"QUORLINSWAR_DATA", data.c_str()};
};

} // namespace

TEST(FontLookup, AFileInTheUsersFolderWinsOverTheDataFolder) {
    const std::string serif = systemFont(serifName), sans = systemFont(sansName);
    ASSERT_TRUE(isFontFile(serif)) << "fonts-dejavu-core is needed";
    FontFolders folders;
    const std::string user = folders.home + "/.local/share/fonts/Georgia.ttf";
    const std::string shipped = folders.data + "/fonts/Georgia.ttf";
    copyFile(sans, user);
    copyFile(serif, shipped);
    EXPECT_EQ(OpenGLFont::getFontPath("Georgia.ttf").getPath(), user);

    copyFile(serif, folders.data + "/fonts/QuorlinShipped.ttf");
    EXPECT_EQ(OpenGLFont::getFontPath("QuorlinShipped.ttf").getPath(),
              folders.data + "/fonts/QuorlinShipped.ttf");

    // Font folders are searched with their subfolders, as Debian nests them.
    const std::string nested = folders.home + "/.fonts/truetype/quorlin/QuorlinNested.ttf";
    copyFile(serif, nested);
    EXPECT_EQ(OpenGLFont::getFontPath("QuorlinNested.ttf").getPath(), nested);
    EXPECT_TRUE(OpenGLFont::getFontPath(serifName).getPath().rfind("/usr/", 0) == 0);
}

TEST(FontLookup, TheWalkHasABudgetAndSkipsWhatIsNoFont) {
    const std::string serif = systemFont(serifName);
    ASSERT_TRUE(isFontFile(serif)) << "fonts-dejavu-core is needed";
    FontFolders folders;
    // Every folder of the user's links to all of them (26 to the 8th folders deep if each
    // link were walked), another links to the root, and a FIFO stands where the font would
    // be: the lookup ends, and the data folder's copy is the one found.
    const std::string user = folders.home + "/.local/share/fonts";
    for (char a = 'a'; a <= 'z'; ++a) {
        std::filesystem::create_directories(user + "/" + a);
        for (char b = 'a'; b <= 'z'; ++b)
            std::filesystem::create_symlink(user, user + "/" + a + "/" + b);
    }
    std::filesystem::create_directories(folders.home + "/.fonts");
    std::filesystem::create_symlink("/", folders.home + "/.fonts/root");
    ASSERT_EQ(mkfifo((user + "/QuorlinBudget.ttf").c_str(), 0644), 0);
    const std::string shipped = folders.data + "/fonts/QuorlinBudget.ttf";
    copyFile(serif, shipped);
    EXPECT_EQ(OpenGLFont::getFontPath("QuorlinBudget.ttf").getPath(), shipped);
}

// A name found nowhere is handed to fontconfig, which offers an installed face.
TEST(FontLookup, TheMatchersSubstituteIsUsedWhenTheNameIsNowhere) {
    FontFolders folders;
    const std::string substitute = OpenGLFont::getFontPath("QuorlinNoSuchFamily.ttf").getPath();
    EXPECT_TRUE(isFontFile(substitute)) << "\"" << substitute << "\"";
    TTF_Font* font = TTF_OpenFont(substitute.c_str(), 20);
    EXPECT_NE(font, nullptr);
    if (font)
        TTF_CloseFont(font);

    const std::string georgia = OpenGLFont::getFontPath("Georgia.ttf").getPath();
    EXPECT_TRUE(isFontFile(georgia)) << "\"" << georgia << "\"";
    std::cout << "Georgia.ttf is served by " << georgia << std::endl;
    RecordProperty("GeorgiaFont", georgia);
}

TEST_F(DrawerTest, FontsThatCannotBeFoundOrOpenedReportAndFallBack) {
    FontFolders folders;
    const std::string noFonts = folders.dir.write(
        "fontconfig.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    ScopedEnv config("FONTCONFIG_FILE", noFonts.c_str());
    EXPECT_EQ(OpenGLFont::getFontPath("QuorlinNoSuchFamily.ttf").getPath(), "");

    testing::internal::CaptureStdout();
    unsigned handle = drawer->loadFont("QuorlinNoSuchFamily.ttf", 32);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "OpenGLFont: Could not find font: QuorlinNoSuchFamily.ttf\n");
    EXPECT_EQ(handle, 0u);

    folders.dir.write("home/.local/share/fonts/Broken.ttf", "this is not a font");
    testing::internal::CaptureStdout();
    OpenGLFont broken("Broken.ttf", 32);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "OpenGLFont: Could not load font: Broken.ttf\n");
    EXPECT_FALSE(broken.isLoaded());
    EXPECT_EQ(broken.getAtlas(), 0u);

    // Text given the failed handle comes out in the glyph font.
    drawer->beginDrawing();
    drawer->drawText("A", handle, 100, 100, 1000, 1.0f, 1, 1, 1, 1);
    EXPECT_EQ(pixel(116, 116), white);
}

TEST_F(DrawerTest, FontHandlesCountTheLoadedFonts) {
    EXPECT_EQ(drawer->loadFont(serifName, 32), 1u);
    EXPECT_EQ(drawer->loadFont(sansName, 16), 2u);
    testing::internal::CaptureStdout();
    EXPECT_EQ(drawer->loadFont("", 16), 0u);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(drawer->loadFont(serifName, 20), 3u);
    ASSERT_NE(drawer->getFont(2), nullptr);
    EXPECT_EQ(drawer->getFont(4), nullptr);
    // A handle nobody gave out draws nothing.
    drawer->beginDrawing();
    drawer->drawText("Hello", 9u, 100, 100, 1000, 1, 1, 1, 1, 1);
    std::vector<unsigned char> area = region(90, 90, 200, 60);
    EXPECT_EQ(std::count(area.begin(), area.end(), 0), static_cast<long>(area.size()));
}

// Every rendered glyph ends up in the atlas whole: the ink in the texture adds up to the ink
// of the 80 glyphs rendered one by one, and every glyph's ink lies inside the cell drawn for it.
TEST_F(DrawerTest, AtlasHoldsAllEightyCharactersUnclipped) {
    const std::string path = systemFont(serifName);
    ASSERT_TRUE(isFontFile(path));
    for (int size : {16, 32, 64}) {
        SCOPED_TRACE(size);
        OpenGLFont font(serifName, static_cast<float>(size));
        ASSERT_TRUE(font.isLoaded());
        const unsigned side = font.getAtlasSize();
        EXPECT_TRUE(TextureSize::isPowerOfTwo(side)) << side;
        ASSERT_EQ(font.getGlyphs().size(), 80u);

        TTF_Font* ttf = TTF_OpenFont(path.c_str(), size);
        ASSERT_NE(ttf, nullptr);
        EXPECT_GE(font.getLineHeight(), TTF_FontLineSkip(ttf) + 4);

        std::vector<unsigned char> atlas(static_cast<size_t>(side) * side * 4);
        glBindTexture(GL_TEXTURE_2D, font.getAtlas());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        long atlasInk = 0;
        for (size_t i = 3; i < atlas.size(); i += 4)
            atlasInk += atlas[i];

        long renderedInk = 0;
        const float cellHeight = font.getLineHeight() + 2;
        for (size_t i = 0; i < 80; ++i) {
            const OpenGLFont::Glyph& glyph = font.getGlyphs()[i];
            EXPECT_EQ(glyph.c, OpenGLFont::characters[i]);
            EXPECT_LE(glyph.x + glyph.width, side) << glyph.c;
            EXPECT_LE(glyph.y + cellHeight, side) << glyph.c;
            SDL_Color white = {255, 255, 255, 0};
            SDL_Surface* surface =
                TTF_RenderGlyph_Blended(ttf, static_cast<unsigned char>(glyph.c), white);
            long ink = 0;
            if (surface) {
                SDL_LockSurface(surface);
                for (int y = 0; y < surface->h; ++y)
                    for (int x = 0; x < surface->w; ++x)
                        ink += static_cast<unsigned char*>(
                            surface->pixels)[y * surface->pitch + x * 4 + 3];
                SDL_UnlockSurface(surface);
                SDL_FreeSurface(surface);
            }
            renderedInk += ink;
            long inCell = 0;
            for (int y = static_cast<int>(glyph.y); y < static_cast<int>(glyph.y + cellHeight); ++y)
                for (int x = static_cast<int>(glyph.x); x < static_cast<int>(glyph.x + glyph.width);
                     ++x)
                    inCell += atlas[(static_cast<size_t>(y) * side + x) * 4 + 3];
            EXPECT_GE(inCell, ink) << "'" << glyph.c << "' is cut off when drawn";
        }
        EXPECT_EQ(atlasInk, renderedInk);
        TTF_CloseFont(ttf);
    }
}

namespace {

// Rows (window pixels) of the lit runs in a band of columns, top to bottom.
struct InkRun {
    int top, bottom;
};

} // namespace

class FontDrawingTest : public DrawerTest {
  protected:
    std::vector<InkRun> runs(int x0, int x1, int y0, int y1) {
        std::vector<unsigned char> band = region(x0, y0, x1 - x0, y1 - y0);
        std::vector<InkRun> result;
        bool inRun = false;
        for (int y = 0; y < y1 - y0; ++y) {
            bool lit = false;
            for (int x = 0; x < x1 - x0; ++x)
                lit = lit || band[(static_cast<size_t>(y) * (x1 - x0) + x) * 3] > 100;
            if (lit && !inRun)
                result.push_back(InkRun{y0 + y, y0 + y});
            if (lit)
                result.back().bottom = y0 + y;
            inRun = lit;
        }
        return result;
    }

    int litColumns(int x0, int x1, int y0, int y1) {
        std::vector<unsigned char> band = region(x0, y0, x1 - x0, y1 - y0);
        int count = 0;
        for (int x = 0; x < x1 - x0; ++x) {
            bool lit = false;
            for (int y = 0; y < y1 - y0; ++y)
                lit = lit || band[(static_cast<size_t>(y) * (x1 - x0) + x) * 3] > 100;
            count += lit;
        }
        return count;
    }
};

// With scale 2 the glyphs double but the lines stay lineHeight apart.
TEST_F(FontDrawingTest, ScaleDoublesGlyphsButNotLineSpacing) {
    unsigned handle = drawer->loadFont(serifName, 32);
    ASSERT_NE(handle, 0u);
    const float lineHeight = drawer->getFont(handle)->getLineHeight();
    drawer->beginDrawing();
    drawer->drawText("-\n-", handle, 100, 100, 1000, 1, 1, 1, 1, 1);
    drawer->drawText("-\n-", handle, 400, 100, 1000, 2, 1, 1, 1, 1);
    std::vector<InkRun> single = runs(90, 200, 90, 300);
    std::vector<InkRun> doubled = runs(390, 560, 90, 400);
    ASSERT_EQ(single.size(), 2u);
    ASSERT_EQ(doubled.size(), 2u);
    EXPECT_NEAR(single[1].top - single[0].top, lineHeight, 1);
    EXPECT_NEAR(doubled[1].top - doubled[0].top, lineHeight, 1);
    const int thin = single[0].bottom - single[0].top + 1;
    const int thick = doubled[0].bottom - doubled[0].top + 1;
    EXPECT_NEAR(thick, 2 * thin, 2);
    const int narrow = litColumns(90, 200, single[0].top, single[0].bottom + 1);
    const int wide = litColumns(390, 560, doubled[0].top, doubled[0].bottom + 1);
    EXPECT_NEAR(wide, 2 * narrow, 3);
    // The minus sits low in the line at scale 1 and twice as low at scale 2.
    EXPECT_NEAR(doubled[0].top - 100, 2 * (single[0].top - 100), 3);
}

// "one two three" in a width that holds "one two " but not the third word.
TEST_F(FontDrawingTest, WrappedTextStartsItsSecondLineAtTheLeftEdge) {
    unsigned handle = drawer->loadFont(serifName, 32);
    ASSERT_NE(handle, 0u);
    const OpenGLFont* font = drawer->getFont(handle);
    float width = 1;
    for (char c : std::string("one two "))
        width += font->getGlyphs()[OpenGLFont::characters.find(c)].advance;
    std::vector<TextLayout::Line> lines = font->layout("one two three", width, 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text(), "one two");
    EXPECT_EQ(lines[1].text(), "three");

    drawer->beginDrawing();
    drawer->drawText("one two three", handle, 100, 100, width, 1, 1, 1, 1, 1);
    const int line = static_cast<int>(font->getLineHeight());
    EXPECT_GT(litColumns(100, 110, 100 + line, 100 + 2 * line), 3) << "'t' of three at the left";
    EXPECT_EQ(litColumns(100 + static_cast<int>(width) + 2, 700, 100, 100 + 2 * line), 0);
    EXPECT_GT(litColumns(100, 100 + static_cast<int>(width), 100, 100 + line), 60);
}

TEST_F(FontDrawingTest, AtlasCanBeShownForInspection) {
    unsigned handle = drawer->loadFont(serifName, 32);
    ASSERT_NE(handle, 0u);
    drawer->beginDrawing();
    drawer->fillRect(0, 0, 1280, 800, 255, 255, 255, 255);
    drawer->getFont(handle)->drawAtlas();
    auto dark = [this](int x, int y, int w, int h) {
        std::vector<unsigned char> area = region(x, y, w, h);
        int count = 0;
        for (size_t i = 0; i < area.size(); i += 3)
            count += area[i] < 100;
        return count;
    };
    EXPECT_GT(dark(0, 0, 800, 800), 2000) << "no dark glyphs drawn";
    EXPECT_EQ(dark(800, 0, 480, 800), 0);
    EXPECT_EQ(dark(0, 800 - 1, 1, 1), 0);
}
