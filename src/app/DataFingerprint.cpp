#include "app/DataFingerprint.h"

#include "platform/FilePath.h"
#include "platform/FolderVisits.h"
#include "platform/RegularFile.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

struct Hasher {
    uint64_t value = 14695981039346656037ull;

    void add(const void* data, std::size_t size) {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
    }
    void add(const std::string& text) { add(text.c_str(), text.size() + 1); }
};

// Through the game's careful reader: what the loaders skip or refuse (a FIFO, a device, a
// file past the largest the game reads) is never opened or read here either; it counts by its
// name and why it was refused.
void addFile(Hasher& hasher, const FilePath& file, const std::string& name) {
    hasher.add(name);
    RegularFile in(file.getPath(), RegularFile::PictureLimit);
    std::string bytes;
    if (in.isRefused()) {
        hasher.add(name + " refused: " + in.reason());
        return;
    }
    if (!in.readAll(bytes)) {
        hasher.add(std::string("missing"));
        return;
    }
    hasher.add(bytes.data(), bytes.size());
    uint64_t size = bytes.size();
    hasher.add(&size, sizeof size);
}

// Each folder once, however many links lead to it (a link back up the tree, a fan-out of
// links to "."): a second visit counts by its name alone.
void addFolder(Hasher& hasher, const FilePath& folder, const std::string& name,
               FolderVisits& visits) {
    hasher.add(name + "/");
    if (!folder.isDirectory()) {
        hasher.add(std::string("missing"));
        return;
    }
    if (!visits.enter(folder.getPath())) {
        hasher.add(name + " seen before");
        return;
    }
    int count = folder.getNumChildren();
    for (int i = 0; i < count; ++i) {
        FilePath child = folder.getChild(i);
        std::string childName = name + "/" + child.getNameWithExtension();
        if (child.isDirectory())
            addFolder(hasher, child, childName, visits);
        else if (child.isFile())
            addFile(hasher, child, childName);
        else
            hasher.add(childName + " is neither file nor folder"); // never opened: a pipe blocks
    }
}

} // namespace

std::string DataFingerprint::of(const FilePath& dataFolder) {
    Hasher hasher;
    FolderVisits visits;
    for (const char* folder : {"items", "patients", "people"})
        addFolder(hasher, dataFolder.getChild(folder), folder, visits);
    addFile(hasher, dataFolder.getChild("sounds").getChild("times.txt"), "sounds/times.txt");
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hasher.value));
    return text;
}
