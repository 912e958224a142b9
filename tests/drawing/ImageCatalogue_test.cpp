#include "drawing/ImageCatalogue.h"
#include "drawing/ImageLoader.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace {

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

// The program's list and the art director's list name the same images at the same sizes.
TEST(ImageCatalogue, ListsEveryImageOfTheCatalogue) {
    std::vector<Row> rows = readCatalogue();
    ASSERT_EQ(rows.size(), 119u) << "tests/fixtures/catalogue.tsv not read";
    ASSERT_EQ(ImageCatalogue::entries().size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const ImageCatalogue::Entry& entry = ImageCatalogue::entries()[i];
        EXPECT_EQ(entry.group, rows[i].folder) << i;
        EXPECT_EQ(entry.name, rows[i].name) << i;
        EXPECT_EQ(entry.format, rows[i].format) << i;
        EXPECT_EQ(entry.width, rows[i].width) << rows[i].file();
        EXPECT_EQ(entry.height, rows[i].height) << rows[i].file();
        EXPECT_EQ(ImageCatalogue::find(rows[i].folder, rows[i].name), &entry);
    }
    EXPECT_EQ(ImageCatalogue::find("Images", "nosuchimage"), nullptr);
}

TEST(ImageCatalogue, EveryImageIsDrawnInItsFormatAndDecodesToItsListedSize) {
    std::vector<std::string> notDrawn;
    for (const Row& row : readCatalogue()) {
        SCOPED_TRACE(row.file());
        const ImageCatalogue::Entry* image = ImageCatalogue::find(row.folder, row.name);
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
