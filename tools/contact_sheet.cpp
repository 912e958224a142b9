// Draws every embedded image through the game's own OpenGL drawer and saves what the window
// shows as PNG contact sheets, to look at the art as the game will show it:
//   large.png, small.png   the catalogue's images with their names and sizes
//   figures.png            the walking strips whole, the patients, people and soldier
//   fonts.png, atlas.png   the glyph font, the TrueType font and its atlas
//   walking-<figure>.png   each direction's frames in the order WalkAnimation shows them
// Usage: contact_sheet [output folder] [window width] [window height]
// (run under a display; the window should have the 16:10 shape of the logical space).

#include "drawing/GlyphFont.h"
#include "drawing/ImageCatalogue.h"
#include "drawing/ImageLoader.h"
#include "drawing/OpenGLDrawer.h"
#include "drawing/OpenGLFont.h"
#include "drawing/WalkAnimation.h"

#include <SDL/SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Appends the highest byte first, the byte order that PNG uses for its numbers, whatever the order
// of the machine.
void put32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

// The length counts the data alone, while the checksum covers the type and the data but not the
// length. That is why type and data are joined before the checksum is taken. The type must have
// four characters.
void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    put32(png, static_cast<uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

// rgb: rows bottom first, as OpenGL reads them.
bool writePng(const std::string& path, const unsigned char* rgb, unsigned width, unsigned height) {
    std::string raw;
    raw.reserve((width * 3 + 1) * height);
    for (unsigned row = 0; row < height; ++row) {
        // Each row of a PNG starts with a filter byte, and 0 means unfiltered. It is the + 1 in
        // the size reserved above.
        raw += '\0';
        // PNG stores the top row first, so the rows are read from the end: row 0 of the file is
        // row height - 1 in memory.
        raw.append(reinterpret_cast<const char*>(rgb + (height - 1 - row) * width * 3), width * 3);
    }
    // The buffer has to hold the worst case. compress2 then overwrites packedSize with the real
    // length, and the resize below cuts off the unused rest.
    uLongf packedSize = compressBound(raw.size());
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 9) != Z_OK)
        return false;
    packed.resize(packedSize);
    std::string header;
    put32(header, width);
    put32(header, height);
    // The length is given because the string contains zero bytes, at the first of which it would
    // otherwise end.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    // Binary mode matters because the signature and the packed data contain line-break bytes that
    // must not be converted.
    std::ofstream out(path, std::ios::binary);
    out << png;
    return static_cast<bool>(out);
}

// Draws and saves the sheets one after another. Each starts a new frame, fills it and reads it
// back in save, so a sheet has to be saved before the next one begins. The images are loaded once
// in the constructor and shared by all sheets.
class Sheets {
  public:
    // The drawer must already have its window, since fonts and images are loaded into it here. An
    // image that fails is reported but keeps its entry with handle 0, so the catalogue sheets can
    // show the gap.
    Sheets(OpenGLDrawer& drawer, const std::string& folder) : drawer(drawer), folder(folder) {
        label = drawer.loadFont("Georgia.ttf", 32);
        ImageLoader loader;
        for (const ImageCatalogue::Entry& entry : ImageCatalogue::entries()) {
            ImageLoader::ImageData image = loader.loadImage(entry.data, entry.size);
            unsigned handle = drawer.loadImage(image.pixels, image.width, image.height);
            handles[key(entry)] = handle;
            if (!handle)
                std::cout << "missing or undecodable: " << entry.group << "/" << entry.name << "."
                          << entry.format << std::endl;
        }
    }

    // The group is part of the key because names repeat between groups: each walking figure has
    // its own "north".
    static std::string key(const ImageCatalogue::Entry& entry) {
        return std::string(entry.group) + "/" + entry.name;
    }

    // Checks show transparency; the frame's grey is the game's nothing.
    void begin(const char* title) {
        drawer.beginDrawing();
        for (int y = 0; y < 800; y += 16)
            for (int x = 0; x < 1280; x += 16) {
                // Squares alternate along both axes: at 0, 0 the sum is 0 and the shade 128, one
                // square further it is 1 and the shade 96. The 8 added to blue still fits in a
                // byte.
                unsigned char v = ((x + y) / 16) % 2 ? 96 : 128;
                drawer.fillRect(x, y, 16, 16, v, v, v + 8, 255);
            }
        text(title, 8, 4, 0.6f, 1, 1, 0.6f);
    }

    void text(const std::string& words, float x, float y, float scale, float r = 1, float g = 1,
              float b = 1) {
        // The wrapping width of 2000 is wider than the 1280 units of the sheet, so captions stay
        // on one line.
        drawer.drawText(words, label, x, y, 2000, scale, r, g, b, 1);
    }

    // The picture has the size of the window in pixels, which may differ from the logical 1280 by
    // 800, so the drawer is asked for it. A sheet that cannot be written is reported and the
    // program goes on with the next.
    void save(const std::string& name) {
        unsigned char* pixels = drawer.getScreenPixels();
        std::string path = folder + "/" + name;
        if (writePng(path, pixels, drawer.getWindowWidth(), drawer.getWindowHeight()))
            std::cout << "wrote " << path << std::endl;
        else
            std::cout << "could not write " << path << std::endl;
        // getScreenPixels hands over an array that belongs to the caller.
        delete[] pixels;
    }

    // The image scaled to fit a cell (never enlarged beyond 1:1), with its name and size below.
    void cell(const ImageCatalogue::Entry& entry, float x, float y, float w, float h) {
        unsigned handle = handles[key(entry)];
        const OpenGLDrawer::Image* image = drawer.getImage(handle);
        // The lowest 14 units of the cell are kept for the caption.
        const float room = h - 14;
        if (image) {
            // The tightest of the three limits wins. On the large sheet a cell is 248 wide with
            // about 238 units of room, so an image of 1280 by 800 gets 248 / 1280 = 0.194 and is
            // drawn 248 by 155.
            float scale = std::min({1.0f, w / image->width, room / image->height});
            // Centred across and standing on the caption, so that images of different heights
            // share a base line.
            drawer.drawImage(handle, x + (w - image->width * scale) / 2,
                             y + (room - image->height * scale), scale, scale);
        } else {
            // A red block marks an image that could not be loaded.
            drawer.fillRect(x, y, w, room, 200, 0, 0, 255);
        }
        std::string caption = std::string(entry.name) + " " + std::to_string(entry.width) + "x" +
                              std::to_string(entry.height);
        // Compares the decoded size with the one the catalogue states. If they differ, or there is
        // no image, green and blue drop to 0.2 and the caption turns red.
        bool sizeOkay = image && image->width == entry.width && image->height == entry.height;
        text(caption, x, y + room, 0.36f, 1, sizeOkay ? 1 : 0.2f, sizeOkay ? 1 : 0.2f);
    }

    void grid(const char* title, const std::vector<const ImageCatalogue::Entry*>& entries,
              int columns, int rows, const std::string& file) {
        begin(title);
        // The top 30 units belong to the title, and the rows share the remaining 770.
        const float w = 1280.0f / columns, h = (800.0f - 30) / rows;
        // Fills row by row: with 5 columns, entry 7 lands in column 2 of row 1. The 4 units of
        // margin keep neighbouring cells apart.
        for (size_t i = 0; i < entries.size(); ++i)
            cell(*entries[i], (i % columns) * w + 4, 30 + (i / columns) * h, w - 8, h - 4);
        save(file);
    }

    void catalogue() {
        // These figures are left out of the loop below and added by name afterwards, so they
        // follow the walking strips in the order given here.
        const std::vector<std::string> people = {"soldier", "patient", "patient2", "patient3",
                                                 "person1", "person2", "person3",  "deadnurse"};
        std::vector<const ImageCatalogue::Entry*> large, small, figures;
        for (const ImageCatalogue::Entry& entry : ImageCatalogue::entries()) {
            std::string group = entry.group;
            if (group == "Fonts" ||
                std::find(people.begin(), people.end(), entry.name) != people.end())
                continue;
            // Groups other than these two are taken to be figures. The rest are divided by area:
            // 300 by 200 is exactly 60000 and still counts as small.
            if (group != "Images" && group != "OpenGLDrawer")
                figures.push_back(&entry);
            else if (entry.width * entry.height > 60000)
                large.push_back(&entry);
            else
                small.push_back(&entry);
        }
        grid("Backgrounds, overlays and panels", large, 5, 3, "large.png");
        grid("Fixtures, items and marks", small, 6, 5, "small.png");
        for (const std::string& name : people)
            figures.push_back(ImageCatalogue::find("Images", name));
        grid("Walking strips (all eight directions) and other figures", figures, 8, 5,
             "figures.png");
    }

    void fonts() {
        begin("Glyph font and TrueType font");
        // There are 43 characters, too many for one line at this size, so the first line ends
        // after the 22nd, which is V.
        const char glyphs[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,+-!?:";
        // The calls without a font handle use the glyph font; those that pass label use the
        // TrueType font.
        drawer.drawText(std::string(glyphs).substr(0, 22), 10, 40, 56, 1, 1, 1, 1);
        drawer.drawText(std::string(glyphs).substr(22), 10, 100, 56, 1, 1, 1, 1);
        drawer.drawText("Quorlin's War: 1,234 + 56 - 7?!", 10, 170, 32, 1, 1, 0.5f, 1);
        text("The quick brown fox (aged 12) said: \"Jump!\" - over the lazy dog's back; "
             "isn't it <odd> / \\ = ?",
             10, 215, 0.7f);
        drawer.drawText("Wrapped at 600 units: the nurses have their tea at four, and the "
                        "doctor never leaves his office before six.",
                        label, 10, 260, 600, 1, 1, 1, 1, 1);
        save("fonts.png");

        // Starts the frame directly instead of through begin, because the atlas is to stand on
        // plain white without checks or title.
        drawer.beginDrawing();
        drawer.fillRect(0, 0, 1280, 800, 255, 255, 255, 255);
        // If the font could not be loaded, the sheet is still saved, just white.
        if (const OpenGLFont* font = drawer.getFont(label))
            font->drawAtlas();
        save("atlas.png");
    }

    // Each direction: the four frames of the cycle side by side, as WalkAnimation draws them.
    void walking(const char* group, const char* file) {
        // These are also the names of the strips in the catalogue, so the spelling has to match.
        static const char* directions[] = {"north", "northeast", "east", "southeast",
                                           "south", "southwest", "west", "northwest"};
        begin((std::string(group) + ": stand, step, stand, other step").c_str());
        for (int d = 0; d < 8; ++d) {
            const ImageCatalogue::Entry* entry = ImageCatalogue::find(group, directions[d]);
            // The place on the sheet follows from the direction's number, so a missing strip
            // leaves its own place empty and the others do not move up.
            if (!entry)
                continue;
            // Three places to a row: direction 7 is in column 1 of row 2, at x 434 and y 540. Four
            // frames 100 apart take 400 of the 426 units.
            const float x = (d % 3) * 426.0f + 8, y = 40 + (d / 3) * 250.0f;
            text(directions[d], x, y, 0.45f);
            // A new animation for each direction, so that the four frames start at the same point
            // of the cycle.
            WalkAnimation walk;
            walk.setImage(handles[key(*entry)]);
            walk.start();
            // Show the current frame without advancing, then walk off-screen to the next.
            for (int shown = 0; shown < 4; ++shown) {
                float fx = x + shown * 100.0f;
                // The yellow bar marks the 98 units kept for each frame and leaves a gap of 2 to
                // the next.
                drawer.fillRect(fx, y + 24, 98, 4, 255, 255, 0, 255);
                walk.draw(&drawer, fx, y + 30, false);
                const int frame = walk.getFrame();
                // A frame may last for several draws, so drawing goes on until the number changes.
                // The result is thrown away outside the screen. The loop ends only because draws
                // with true move the animation on.
                while (walk.getFrame() == frame)
                    walk.draw(&drawer, -1000, -1000, true);
            }
        }
        save(file);
    }

  private:
    // Not owned: the drawer has to outlive this object, as the order of construction in main
    // ensures.
    OpenGLDrawer& drawer;
    std::string folder;
    unsigned label = 0;
    // From "group/name" to the drawer's handle, with 0 for an image that did not load.
    std::map<std::string, unsigned> handles;
};

} // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : "contact-sheets";
    unsigned short width = static_cast<unsigned short>(argc > 2 ? std::atoi(argv[2]) : 1280);
    unsigned short height = static_cast<unsigned short>(argc > 3 ? std::atoi(argv[3]) : 800);
    // The result is not looked at, since the call also fails when the folder already exists. If it
    // could not be made at all, the sheets report that they cannot be written. Only the last part
    // of the path is created.
    mkdir(folder.c_str(), 0755);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cout << "contact_sheet: no display: " << SDL_GetError() << std::endl;
        return 1;
    }
    SDL_WM_SetCaption("Contact sheets", "Contact sheets");
    {
        // The drawer lives in a block of its own so that, once the sheets are done, it is
        // destroyed before SDL shuts down. 1280 by 800 is the logical space the sheets are laid
        // out in; the window's size is given separately to initialise.
        OpenGLDrawer drawer(1280, 800);
        if (!drawer.initialise(width, height, false, 0)) {
            std::cout << "contact_sheet: could not open the window" << std::endl;
            SDL_Quit();
            return 1;
        }
        // The glyph font goes into the drawer after the window is open and before fonts() draws
        // with it.
        GlyphFont::loadInto(&drawer);
        Sheets sheets(drawer, folder);
        sheets.catalogue();
        sheets.fonts();
        // The first argument is the catalogue group and also appears in the sheet's title.
        sheets.walking("DoctorImages", "walking-doctor.png");
        sheets.walking("NurseImages", "walking-nurse.png");
        sheets.walking("PresentPlayerImages", "walking-presentplayer.png");
        sheets.walking("FuturePlayerImages", "walking-futureplayer.png");
    }
    SDL_Quit();
    return 0;
}
