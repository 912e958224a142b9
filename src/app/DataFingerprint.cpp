#include "app/DataFingerprint.h"

#include "platform/FilePath.h"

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

void addFile(Hasher& hasher, const FilePath& file, const std::string& name) {
    hasher.add(name);
    FILE* in = std::fopen(file.getPath().c_str(), "rb");
    if (!in) {
        hasher.add(std::string("missing"));
        return;
    }
    unsigned char buffer[65536];
    uint64_t size = 0;
    // A short read means the end (or an error): no read follows it.
    std::size_t n;
    do {
        n = std::fread(buffer, 1, sizeof buffer, in);
        hasher.add(buffer, n);
        size += n;
    } while (n == sizeof buffer);
    std::fclose(in);
    hasher.add(&size, sizeof size);
}

void addFolder(Hasher& hasher, const FilePath& folder, const std::string& name, int depth) {
    hasher.add(name + "/");
    if (!folder.isDirectory()) {
        hasher.add(std::string("missing"));
        return;
    }
    int count = folder.getNumChildren();
    for (int i = 0; i < count; ++i) {
        FilePath child = folder.getChild(i);
        std::string childName = name + "/" + child.getNameWithExtension();
        if (child.isDirectory()) {
            if (depth < 8) // a link back up the tree ends here
                addFolder(hasher, child, childName, depth + 1);
        } else if (child.isFile()) {
            addFile(hasher, child, childName);
        } else {
            hasher.add(childName + " is neither file nor folder"); // never opened: a pipe blocks
        }
    }
}

} // namespace

std::string DataFingerprint::of(const FilePath& dataFolder) {
    Hasher hasher;
    for (const char* folder : {"items", "patients", "people"})
        addFolder(hasher, dataFolder.getChild(folder), folder, 0);
    addFile(hasher, dataFolder.getChild("sounds").getChild("times.txt"), "sounds/times.txt");
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hasher.value));
    return text;
}
