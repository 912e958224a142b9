#include "drawing/OpenGLFont.h"

#include "drawing/TTFSingleton.h"
#include "drawing/TextureSize.h"
#include "platform/RegularFile.h"

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <dirent.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <set>
#include <utility>

const std::string OpenGLFont::characters = "abcdefghijklmnopqrstuvwxyz"
                                           "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                           "0123456789"
                                           "+-=.,;:'?()!\"\\/<> ";

namespace {

// Font folders nest (Debian keeps faces in /usr/share/fonts/truetype/<family>/). A user's font
// folder can hold anything, links to "/" or a fan-out of links among its own folders included,
// so the walk of each folder has a budget: a depth, a number of entries looked at, and no
// folder visited twice (by device and inode, which sees through links).
const int maxFolderDepth = 8;
const int maxEntriesPerWalk = 20000;

struct FontWalk {
    explicit FontWalk(std::set<std::pair<dev_t, ino_t>>& searched) : searched(searched) {}
    std::set<std::pair<dev_t, ino_t>>& searched; // by every walk so far: not searched again
    std::set<std::pair<dev_t, ino_t>> own;       // by this walk: met again, a loop of links
    int entriesLeft = maxEntriesPerWalk;
    // The folder holds what the installed-font matcher, which walks without any budget,
    // must not meet: a loop, more entries or folders than the budget, a FIFO or a device.
    bool unsafeToScan = false;
};

std::vector<std::string> sortedSubfolders(const FilePath& folder, FontWalk& walk) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.getPath().c_str());
    if (!dir)
        return names;
    while (dirent* entry = readdir(dir)) {
        if (walk.entriesLeft <= 0) {
            walk.unsafeToScan = true;
            break;
        }
        --walk.entriesLeft;
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info;
        if (stat(folder.getChild(name).getPath().c_str(), &info) != 0)
            continue; // a dangling link: nobody can open it
        if (S_ISDIR(info.st_mode))
            names.push_back(name);
        else if (!S_ISREG(info.st_mode))
            walk.unsafeToScan = true;
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The folder's own file of that name first, then its subfolders in name order, depth first.
bool findInFolder(const FilePath& folder, const std::string& name, int depth, FontWalk& walk,
                  FilePath& found) {
    if (folder.getPath().empty() || walk.entriesLeft <= 0)
        return false;
    struct stat info;
    if (stat(folder.getPath().c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    std::pair<dev_t, ino_t> id(info.st_dev, info.st_ino);
    if (!walk.own.insert(id).second) {
        walk.unsafeToScan = true;
        return false;
    }
    if (!walk.searched.insert(id).second)
        return false; // searched by an earlier walk, as when ~/.fonts links to another
    FilePath child = folder.getChild(name);
    // Only a regular file: a FIFO of that name would hold the font's opening for ever.
    if (RegularFile::isRegular(child.getPath())) {
        found = child;
        return true;
    }
    std::vector<std::string> subfolders = sortedSubfolders(folder, walk);
    if (depth <= 0) {
        walk.unsafeToScan = walk.unsafeToScan || !subfolders.empty();
        return false;
    }
    for (const std::string& sub : subfolders)
        if (findInFolder(folder.getChild(sub), name, depth - 1, walk, found))
            return true;
    return false;
}

bool hasFontExtension(const std::string& path) {
    std::string::size_type dot = path.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == "ttf" || extension == "otf";
}

// The installed face fontconfig offers for the family a file name names ("Georgia.ttf" asks for
// "Georgia" and gets a substitute serif where Georgia is not installed). The configuration is
// loaded afresh so the current environment (home folder, FONTCONFIG_FILE) is the one used.
FilePath matchInstalledFont(const std::string& name) {
    std::string family = FilePath(name).getName();
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return FilePath();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* set = FcFontSort(config, pattern, FcTrue, nullptr, &result);
    FilePath found;
    for (int i = 0; set && i < set->nfont && found.getPath().empty(); ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file)
            continue;
        if (FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) == FcResultMatch && index != 0)
            continue;
        std::string path = reinterpret_cast<const char*>(file);
        if (!hasFontExtension(path) || !RegularFile::isRegular(path))
            continue;
        // Only a face SDL_ttf really opens will do.
        if (TTF_Font* font = TTF_OpenFont(path.c_str(), 12)) {
            TTF_CloseFont(font);
            found = FilePath(path);
        }
    }
    if (set)
        FcFontSetDestroy(set);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

} // namespace

FilePath OpenGLFont::getFontPath(const std::string& name) {
    TTFSingleton::getInstance();
    if (name.empty())
        return FilePath();
    std::vector<FilePath> folders = FilePath::getFontsDirs();
    folders.push_back(FilePath::getDataFilesDir().getChild("fonts"));
    FilePath found;
    std::set<std::pair<dev_t, ino_t>> searched;
    std::string unsafeFolder;
    const std::size_t userFolders = FilePath::getUserFontsDirs().size();
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const FilePath& folder = folders[i];
        FontWalk walk(searched);
        if (findInFolder(folder, name, maxFolderDepth, walk, found))
            return found;
        // The system's folders are the packages' and may well be large; the user's are anyone's.
        bool users = i < userFolders;
        if (users && walk.unsafeToScan && unsafeFolder.empty())
            unsafeFolder = folder.getPath();
    }
    // The matcher scans the same folders (the user's among them) with no budget at all and
    // opens every file it meets: a FIFO there would hold the start for ever, a link to "/"
    // have it scan the whole disk.
    if (!unsafeFolder.empty()) {
        std::cout << "OpenGLFont: Not asking fontconfig: the font folder " << unsafeFolder
                  << " holds a loop of links, a special file or too many entries." << std::endl;
        return FilePath();
    }
    return matchInstalledFont(name);
}

OpenGLFont::OpenGLFont(const std::string& name, float size)
    : textLayout(characters, std::vector<float>()) {
    TTFSingleton::getInstance();
    FilePath path = getFontPath(name);
    glGetError(); // an error left by someone else must not be taken for ours
    if (!path.exists()) {
        std::cout << "OpenGLFont: Could not find font: " << name << std::endl;
        return;
    }
    // Looked at again right before the opening: only a regular file of a font's size.
    if (!RegularFile(path.getPath(), RegularFile::FontLimit).isOpen()) {
        std::cout << "OpenGLFont: Could not load font: " << name << std::endl;
        return;
    }
    TTF_Font* font = TTF_OpenFont(path.getPath().c_str(), static_cast<int>(size));
    if (!font) {
        std::cout << "OpenGLFont: Could not load font: " << name << std::endl;
        return;
    }

    struct Metrics {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    };
    std::vector<Metrics> metrics(characters.size());
    int maxAdvance = 0;
    int maxHeight = 0;
    for (size_t i = 0; i < characters.size(); ++i) {
        Metrics& m = metrics[i];
        TTF_GlyphMetrics(font, static_cast<unsigned char>(characters[i]), &m.minX, &m.maxX, &m.minY,
                         &m.maxY, &m.advance);
        maxAdvance = std::max(maxAdvance, m.advance);
        maxHeight = std::max(maxHeight, m.maxY - m.minY);
    }
    int base = std::max(TTF_FontLineSkip(font), TTF_FontHeight(font));
    base = std::max(base, maxHeight);
    lineHeight = static_cast<float>(base + 4);

    const int perRow = static_cast<int>(std::sqrt(static_cast<double>(characters.size()))) + 1;
    const float cell = std::max(static_cast<float>(maxAdvance), lineHeight);
    atlasSize = TextureSize::powerOfTwo(static_cast<unsigned>(cell * perRow));

    // Render every glyph first: the rows really used (glyphs reach below their cells) decide
    // the side of the atlas, so that nothing is cut off. Cells are maxAdvance apart, unless a
    // rendered glyph is wider than that (a small 'W'); then they are spaced by the widest
    // glyph, so that no glyph's copy overwrites its neighbour's edge.
    const SDL_Color white = {255, 255, 255, 0};
    std::vector<SDL_Surface*> surfaces;
    int spacing = maxAdvance;
    for (size_t i = 0; i < characters.size(); ++i) {
        SDL_Surface* surface =
            TTF_RenderGlyph_Blended(font, static_cast<unsigned char>(characters[i]), white);
        surfaces.push_back(surface);
        if (surface)
            spacing = std::max(spacing, surface->w);
        spacing = std::max(spacing, metrics[i].maxX - metrics[i].minX);
    }

    struct Placement {
        SDL_Surface* surface;
        int x;
        float rowTop;
        int offset;
    };
    std::vector<Placement> placements;
    int column = 0;
    float rowTop = 0.0f;
    unsigned needed = atlasSize;
    auto need = [&needed](double extent) {
        if (extent > 0)
            needed = std::max(needed, static_cast<unsigned>(std::ceil(extent)));
    };
    for (size_t i = 0; i < characters.size(); ++i) {
        const Metrics& m = metrics[i];
        SDL_Surface* surface = surfaces[i];
        float cellX = static_cast<float>(column * spacing);
        Placement placement{surface, static_cast<int>(cellX), rowTop,
                            static_cast<int>(static_cast<float>(maxHeight - m.maxY))};
        placements.push_back(placement);

        Glyph glyph;
        glyph.c = characters[i];
        glyph.x = cellX;
        glyph.y = rowTop;
        glyph.advance = static_cast<float>(m.advance);
        if (m.maxX - m.minX > m.advance) {
            glyph.width = static_cast<float>(m.maxX - m.minX);
            glyph.xOffset = (glyph.width - glyph.advance) * -0.5f;
        } else {
            glyph.width = glyph.advance;
            glyph.xOffset = 0.0f;
        }
        glyphs.push_back(glyph);

        need(glyph.x + glyph.width);
        need(glyph.y + lineHeight + 2.0f);
        if (surface) {
            need(placement.x + surface->w);
            need(static_cast<int>(rowTop) + placement.offset - 1 + surface->h);
        }

        if (++column == perRow) {
            column = 0;
            rowTop += lineHeight + 4.0f;
        }
    }
    while (atlasSize < needed)
        atlasSize *= 2;

    const size_t bytes = static_cast<size_t>(atlasSize) * atlasSize * 4;
    unsigned char* buffer = new unsigned char[bytes];
    for (size_t i = 0; i < bytes; i += 4) {
        buffer[i] = buffer[i + 1] = buffer[i + 2] = 255;
        buffer[i + 3] = 0;
    }
    for (const Placement& placement : placements) {
        if (placement.surface) {
            copyGlyph(buffer, placement.surface, placement.x, placement.rowTop, placement.offset);
            SDL_FreeSurface(placement.surface);
        }
    }

    glGenTextures(1, &atlas);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, atlasSize, atlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 buffer);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Cells touch the atlas's edges; filtering must not wrap round to the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    delete[] buffer;
    TTF_CloseFont(font);

    std::vector<float> advances;
    for (const Glyph& glyph : glyphs)
        advances.push_back(glyph.advance);
    textLayout = TextLayout(characters, advances);
    loaded = true;
}

// The atlas texture goes with the OpenGL context, like the drawer's own textures.
OpenGLFont::~OpenGLFont() {}

void OpenGLFont::copyGlyph(unsigned char* buffer, SDL_Surface* surface, int x, float rowTop,
                           int offset) {
    if (x < 0 || static_cast<unsigned>(x) >= atlasSize)
        return;
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    const int firstRow = static_cast<int>(rowTop) + offset - 1;
    const int columns = std::min(surface->w, static_cast<int>(atlasSize) - x);
    const unsigned char* source = static_cast<const unsigned char*>(surface->pixels);
    for (int row = 0; row < surface->h; ++row) {
        int target = firstRow + row;
        if (target < 0 || static_cast<unsigned>(target) >= atlasSize)
            continue;
        std::memcpy(buffer + (static_cast<size_t>(target) * atlasSize + x) * 4,
                    source + static_cast<size_t>(row) * surface->pitch,
                    static_cast<size_t>(columns) * 4);
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
}

std::vector<TextLayout::Line> OpenGLFont::layout(const std::string& text, float width,
                                                 float scale) const {
    return textLayout.wrap(text, width, scale, lineHeight);
}

void OpenGLFont::draw(const std::string& text, float x, float y, float width, float scale, float r,
                      float g, float b, float a) const {
    if (!loaded)
        return;
    for (const TextLayout::Line& line : layout(text, width, scale)) {
        for (const TextLayout::Entry& entry : line.entries) {
            if (entry.glyph < 0)
                continue;
            const Glyph& glyph = glyphs[entry.glyph];
            drawGlyph(glyph.x, glyph.y, glyph.width, scale, x + entry.x + glyph.xOffset, y + line.y,
                      r, g, b, a);
        }
    }
}

void OpenGLFont::drawGlyph(float atlasX, float atlasY, float width, float scale, float x, float y,
                           float r, float g, float b, float a) const {
    const float side = static_cast<float>(atlasSize);
    const float height = lineHeight + 2.0f;
    const float s0 = atlasX / side, s1 = (atlasX + width) / side;
    const float t0 = atlasY / side, t1 = (atlasY + height) / side;
    glBindTexture(GL_TEXTURE_2D, atlas);
    glColor4f(r, g, b, a);
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2f(x, y);
    glTexCoord2f(s1, t0);
    glVertex2f(x + width * scale, y);
    glTexCoord2f(s1, t1);
    glVertex2f(x + width * scale, y + height * scale);
    glTexCoord2f(s0, t1);
    glVertex2f(x, y + height * scale);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void OpenGLFont::drawAtlas() const {
    glBindTexture(GL_TEXTURE_2D, atlas);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(800.0f, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(800.0f, 800.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.0f, 800.0f);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
