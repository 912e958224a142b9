#include "world/LineReader.h"

LineReader::LineReader(const std::string& path, size_t maxLength)
    : file(std::fopen(path.c_str(), "rb")), maxLength(maxLength), endReached(file == nullptr) {}

LineReader::~LineReader() {
    if (file)
        std::fclose(file);
}

std::string LineReader::readLine() {
    std::string line;
    if (!file) {
        endReached = true;
        return line;
    }
    bool cut = false;
    for (;;) {
        int c = std::fgetc(file);
        if (c == EOF) {
            endReached = true; // also on a read error, so no caller loops forever
            break;
        }
        if (c == '\n')
            break;
        if (line.size() < maxLength)
            line.push_back(static_cast<char>(c));
        else
            cut = true;
    }
    if (!cut && !line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}
