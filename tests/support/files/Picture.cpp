#include "Picture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

void Picture::save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<long>(rgb.size()));
}

Picture Picture::load(const std::string& path) {
    Picture picture;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    in >> magic;
    if (magic != "P6")
        return picture;
    int fields[3];
    for (int& field : fields) {
        in >> std::ws;
        while (in.peek() == '#') {
            std::string comment;
            std::getline(in, comment);
            in >> std::ws;
        }
        in >> field;
    }
    in.get();
    if (!in || fields[2] != 255)
        return picture;
    picture.width = fields[0];
    picture.height = fields[1];
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    in.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<long>(picture.rgb.size()));
    if (!in)
        picture.rgb.clear();
    return picture;
}

double differingShare(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
    long differing = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++total) {
            const unsigned char* p = a.at(x, y);
            const unsigned char* q = b.at(x, y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(p[c] - q[c]) > 24) {
                    ++differing;
                    break;
                }
        }
    return total ? static_cast<double>(differing) / total : 0.0;
}

std::string screensFolder() {
    const char* base = getenv("QW_TEST_OUTPUT");
    std::string folder = base && *base ? std::string(base) + "/screens" : "/tmp/quorlin-screens";
    std::filesystem::create_directories(folder);
    return folder;
}
