#include "drawing/ImageLoader.h"

#include "assets/EmbeddedImages.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

// Every image of the catalogue by its embedded name: (namespace, folder, name, extension).
#define QW_CATALOGUE(X)                                                                            \
    X(DoctorImages, DoctorImages, north, png)                                                      \
    X(DoctorImages, DoctorImages, northeast, png)                                                  \
    X(DoctorImages, DoctorImages, east, png)                                                       \
    X(DoctorImages, DoctorImages, southeast, png)                                                  \
    X(DoctorImages, DoctorImages, south, png)                                                      \
    X(DoctorImages, DoctorImages, southwest, png)                                                  \
    X(DoctorImages, DoctorImages, west, png)                                                       \
    X(DoctorImages, DoctorImages, northwest, png)                                                  \
    X(NurseImages, NurseImages, north, png)                                                        \
    X(NurseImages, NurseImages, northeast, png)                                                    \
    X(NurseImages, NurseImages, east, png)                                                         \
    X(NurseImages, NurseImages, southeast, png)                                                    \
    X(NurseImages, NurseImages, south, png)                                                        \
    X(NurseImages, NurseImages, southwest, png)                                                    \
    X(NurseImages, NurseImages, west, png)                                                         \
    X(NurseImages, NurseImages, northwest, png)                                                    \
    X(PresentPlayerImages, PresentPlayerImages, north, png)                                        \
    X(PresentPlayerImages, PresentPlayerImages, northeast, png)                                    \
    X(PresentPlayerImages, PresentPlayerImages, east, png)                                         \
    X(PresentPlayerImages, PresentPlayerImages, southeast, png)                                    \
    X(PresentPlayerImages, PresentPlayerImages, south, png)                                        \
    X(PresentPlayerImages, PresentPlayerImages, southwest, png)                                    \
    X(PresentPlayerImages, PresentPlayerImages, west, png)                                         \
    X(PresentPlayerImages, PresentPlayerImages, northwest, png)                                    \
    X(FuturePlayerImages, FuturePlayerImages, north, png)                                          \
    X(FuturePlayerImages, FuturePlayerImages, northeast, png)                                      \
    X(FuturePlayerImages, FuturePlayerImages, east, png)                                           \
    X(FuturePlayerImages, FuturePlayerImages, southeast, png)                                      \
    X(FuturePlayerImages, FuturePlayerImages, south, png)                                          \
    X(FuturePlayerImages, FuturePlayerImages, southwest, png)                                      \
    X(FuturePlayerImages, FuturePlayerImages, west, png)                                           \
    X(FuturePlayerImages, FuturePlayerImages, northwest, png)                                      \
    X(Images, Images, hospital_l, jpg)                                                             \
    X(Images, Images, hospital_r, jpg)                                                             \
    X(Images, Images, future_l, jpg)                                                               \
    X(Images, Images, future_r, jpg)                                                               \
    X(Images, Images, druggrain_l, jpg)                                                            \
    X(Images, Images, druggrain_r, jpg)                                                            \
    X(Images, Images, futureborder, png)                                                           \
    X(Images, Images, title, png)                                                                  \
    X(Images, Images, textback, png)                                                               \
    X(Images, Images, inventory, png)                                                              \
    X(Images, Images, scrawl1, png)                                                                \
    X(Images, Images, scrawl2, png)                                                                \
    X(Images, Images, scrawl3, png)                                                                \
    X(Images, Images, blood1, png)                                                                 \
    X(Images, Images, blood2, png)                                                                 \
    X(Images, Images, blood3, png)                                                                 \
    X(Images, Images, flower1, png)                                                                \
    X(Images, Images, flower2, png)                                                                \
    X(Images, Images, flower3, png)                                                                \
    X(Images, Images, soldier, png)                                                                \
    X(Images, Images, person1, png)                                                                \
    X(Images, Images, person2, png)                                                                \
    X(Images, Images, person3, png)                                                                \
    X(Images, Images, patient, png)                                                                \
    X(Images, Images, patient2, png)                                                               \
    X(Images, Images, patient3, png)                                                               \
    X(Images, Images, exclaim, png)                                                                \
    X(Images, Images, deadnurse, png)                                                              \
    X(Images, Images, coffin, png)                                                                 \
    X(Images, Images, coffeemachine, png)                                                          \
    X(Images, Images, computer, png)                                                               \
    X(Images, Images, bigdoor, png)                                                                \
    X(Images, Images, cupboarddoor, png)                                                           \
    X(Images, Images, cupboarddooropen, png)                                                       \
    X(Images, Images, doctordoor, png)                                                             \
    X(Images, Images, doctordooropen, png)                                                         \
    X(Images, Images, doctordoorbarred, png)                                                       \
    X(Images, Images, grate, png)                                                                  \
    X(Images, Images, gratetaped, png)                                                             \
    X(Images, Images, nursesstation, png)                                                          \
    X(Images, Images, socket, png)                                                                 \
    X(Images, Images, tv, png)                                                                     \
    X(Images, Images, tvcord, png)                                                                 \
    X(OpenGLDrawerImages, OpenGLDrawer, line, png)                                                 \
    X(Fonts, Fonts, fonta, png)                                                                    \
    X(Fonts, Fonts, fontb, png)                                                                    \
    X(Fonts, Fonts, fontc, png)                                                                    \
    X(Fonts, Fonts, fontd, png)                                                                    \
    X(Fonts, Fonts, fonte, png)                                                                    \
    X(Fonts, Fonts, fontf, png)                                                                    \
    X(Fonts, Fonts, fontg, png)                                                                    \
    X(Fonts, Fonts, fonth, png)                                                                    \
    X(Fonts, Fonts, fonti, png)                                                                    \
    X(Fonts, Fonts, fontj, png)                                                                    \
    X(Fonts, Fonts, fontk, png)                                                                    \
    X(Fonts, Fonts, fontl, png)                                                                    \
    X(Fonts, Fonts, fontm, png)                                                                    \
    X(Fonts, Fonts, fontn, png)                                                                    \
    X(Fonts, Fonts, fonto, png)                                                                    \
    X(Fonts, Fonts, fontp, png)                                                                    \
    X(Fonts, Fonts, fontq, png)                                                                    \
    X(Fonts, Fonts, fontr, png)                                                                    \
    X(Fonts, Fonts, fonts, png)                                                                    \
    X(Fonts, Fonts, fontt, png)                                                                    \
    X(Fonts, Fonts, fontu, png)                                                                    \
    X(Fonts, Fonts, fontv, png)                                                                    \
    X(Fonts, Fonts, fontw, png)                                                                    \
    X(Fonts, Fonts, fontx, png)                                                                    \
    X(Fonts, Fonts, fonty, png)                                                                    \
    X(Fonts, Fonts, fontz, png)                                                                    \
    X(Fonts, Fonts, font0, png)                                                                    \
    X(Fonts, Fonts, font1, png)                                                                    \
    X(Fonts, Fonts, font2, png)                                                                    \
    X(Fonts, Fonts, font3, png)                                                                    \
    X(Fonts, Fonts, font4, png)                                                                    \
    X(Fonts, Fonts, font5, png)                                                                    \
    X(Fonts, Fonts, font6, png)                                                                    \
    X(Fonts, Fonts, font7, png)                                                                    \
    X(Fonts, Fonts, font8, png)                                                                    \
    X(Fonts, Fonts, font9, png)                                                                    \
    X(Fonts, Fonts, fontperiod, png)                                                               \
    X(Fonts, Fonts, fontcomma, png)                                                                \
    X(Fonts, Fonts, fontplus, png)                                                                 \
    X(Fonts, Fonts, fontminus, png)                                                                \
    X(Fonts, Fonts, fontexclaim, png)                                                              \
    X(Fonts, Fonts, fontquestion, png)                                                             \
    X(Fonts, Fonts, fontcolon, png)

// Art that has not been drawn yet is missing from the generated header. Qualified lookup finds
// the generated declaration when there is one and these empty stand-ins otherwise, so the test
// still builds and names what is missing.
#define QW_MISSING(group, folder, name, ext)                                                       \
    namespace CatalogueMissing {                                                                   \
    namespace group {                                                                              \
    constexpr const unsigned char* name##_##ext = nullptr;                                         \
    constexpr unsigned name##_##ext##Size = 0;                                                     \
    }                                                                                              \
    }                                                                                              \
    namespace group {                                                                              \
    using namespace CatalogueMissing::group;                                                       \
    }
QW_CATALOGUE(QW_MISSING)
#undef QW_MISSING

namespace {

struct Embedded {
    std::string folder, name, format;
    const unsigned char* data;
    unsigned size;
};

const std::vector<Embedded>& embeddedImages() {
#define QW_EMBEDDED(group, folder, name, ext)                                                      \
    {#folder, #name, #ext, group::name##_##ext, group::name##_##ext##Size},
    static const std::vector<Embedded> all = {QW_CATALOGUE(QW_EMBEDDED)};
#undef QW_EMBEDDED
    return all;
}

struct Row {
    std::string folder, name, format;
    unsigned width, height;
    std::string file() const { return folder + "/" + name + "." + format; }
};

std::vector<Row> readCatalogue() {
    std::ifstream in(std::string(QW_SOURCE_DIR) + "/tests/fixtures/catalogue.tsv");
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Row row;
        fields >> row.folder >> row.name >> row.format >> row.width >> row.height;
        rows.push_back(row);
    }
    return rows;
}

const Embedded* findEmbedded(const Row& row) {
    for (const Embedded& image : embeddedImages())
        if (image.folder == row.folder && image.name == row.name && image.format == row.format)
            return &image;
    return nullptr;
}

std::string assetsDir() {
    return std::string(QW_SOURCE_DIR) + "/assets/images";
}

long fileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? static_cast<long>(in.tellg()) : -1;
}

// "" when the bytes are an 8-bit RGBA PNG, else what they are.
std::string pngProblem(const unsigned char* data, unsigned size) {
    if (size < 33 || std::string(reinterpret_cast<const char*>(data), 8) != "\x89PNG\r\n\x1a\n")
        return "not a PNG file";
    if (std::string(reinterpret_cast<const char*>(data + 12), 4) != "IHDR")
        return "no IHDR";
    if (data[24] != 8 || data[25] != 6)
        return "bit depth " + std::to_string(data[24]) + ", colour type " +
               std::to_string(data[25]) + " instead of 8-bit RGBA (6)";
    return "";
}

// "" when the bytes are a baseline 8-bit three-channel JPEG, else what they are.
std::string jpegProblem(const unsigned char* data, unsigned size) {
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8)
        return "not a JPEG file";
    for (unsigned at = 2; at + 9 < size;) {
        if (data[at] != 0xff)
            return "broken marker structure";
        unsigned char marker = data[at + 1];
        unsigned length = (unsigned(data[at + 2]) << 8) | data[at + 3];
        if (marker == 0xc0) {
            if (data[at + 4] != 8)
                return "precision " + std::to_string(data[at + 4]);
            if (data[at + 9] != 3)
                return std::to_string(data[at + 9]) + " components";
            return "";
        }
        if (marker >= 0xc1 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc)
            return "not baseline (frame marker ff" + std::to_string(marker) + ")";
        at += 2 + length;
    }
    return "no frame header";
}

} // namespace

// The embedded names above and the catalogue list the same images.
TEST(ImageCatalogue, EmbeddedNamesMatchTheCatalogue) {
    std::vector<Row> rows = readCatalogue();
    ASSERT_EQ(rows.size(), 119u) << "tests/fixtures/catalogue.tsv not read";
    EXPECT_EQ(embeddedImages().size(), rows.size());
    for (const Row& row : rows)
        EXPECT_NE(findEmbedded(row), nullptr) << row.file();
}

TEST(ImageCatalogue, EveryImageIsDrawnInItsFormatAndDecodesToItsListedSize) {
    std::vector<std::string> notDrawn;
    for (const Row& row : readCatalogue()) {
        SCOPED_TRACE(row.file());
        const Embedded* image = findEmbedded(row);
        ASSERT_NE(image, nullptr);
        if (!image->data) {
            notDrawn.push_back(row.file());
            continue;
        }
        EXPECT_EQ(static_cast<long>(image->size), fileSize(assetsDir() + "/" + row.file()))
            << "embedded length differs from the file";
        std::string problem = row.format == "png" ? pngProblem(image->data, image->size)
                                                  : jpegProblem(image->data, image->size);
        EXPECT_EQ(problem, "");

        testing::internal::CaptureStdout();
        ImageLoader::ImageData data = ImageLoader().loadImage(image->data, image->size);
        std::string output = testing::internal::GetCapturedStdout();
        std::unique_ptr<unsigned char[]> pixels(data.pixels);
        ASSERT_TRUE(pixels) << "does not decode";
        EXPECT_EQ(data.width, row.width);
        EXPECT_EQ(data.height, row.height);
        const size_t count = static_cast<size_t>(data.width) * data.height;
        size_t opaque = 0, visible = 0;
        for (size_t i = 0; i < count; ++i) {
            opaque += pixels[i * 4 + 3] == 255;
            visible += pixels[i * 4 + 3] > 0;
        }
        if (row.format == "jpg") {
            EXPECT_EQ(opaque, count) << "a JPEG must come out opaque";
            EXPECT_EQ(output, "ImageLoader: Image 24bit.  Assuming 24bit RGB format.\n");
        } else {
            EXPECT_GT(visible, 0u) << "nothing drawn: fully transparent";
            EXPECT_EQ(output, "");
        }
    }
    if (!notDrawn.empty()) {
        std::string list;
        for (const std::string& file : notDrawn)
            list += "\n  assets/images/" + file;
        ADD_FAILURE() << notDrawn.size() << " catalogue images are not drawn yet:" << list;
    }
}

// An image file with a name outside the catalogue is embedded under a name nobody loads.
TEST(ImageCatalogue, AssetsHoldNoImagesOutsideTheCatalogue) {
    std::set<std::string> listed;
    for (const Row& row : readCatalogue())
        listed.insert(row.file());
    DIR* top = opendir(assetsDir().c_str());
    ASSERT_NE(top, nullptr) << assetsDir();
    while (dirent* group = readdir(top)) {
        std::string folder = group->d_name;
        if (folder[0] == '.')
            continue;
        DIR* dir = opendir((assetsDir() + "/" + folder).c_str());
        if (!dir)
            continue;
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            std::string::size_type dot = name.rfind('.');
            std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
            if (ext == "png" || ext == "jpg") {
                EXPECT_TRUE(listed.count(folder + "/" + name))
                    << "assets/images/" << folder << "/" << name << " is not in the catalogue";
            }
        }
        closedir(dir);
    }
    closedir(top);
}
