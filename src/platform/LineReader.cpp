#include "platform/LineReader.h"

LineReader::LineReader(const std::string& path, size_t maxLength, std::uint64_t maxBytes)
    : path(path), maxLength(maxLength), bytesLeft(maxBytes) {
    RegularFile opened(path, maxBytes);
    status = opened.getStatus();
    if (opened.isRefused())
        reason = opened.reason();
    file = opened.releaseStream();
    endReached = file == nullptr;
}

LineReader::~LineReader() {
    if (file)
        std::fclose(file);
}

std::string LineReader::refusal(const std::string& who) const {
    if (reason.empty())
        return "";
    return who + ": Skipped " + path + ": " + reason + ".";
}

std::string LineReader::readLine() {
    std::string line;
    if (!file) {
        endReached = true;
        return line;
    }
    bool cut = false;
    for (;;) {
        // A file that grows while it is read ends at the cap all the same.
        int c = bytesLeft > 0 ? std::fgetc(file) : EOF;
        if (c == EOF) {
            endReached = true; // also on a read error, so no caller loops forever
            break;
        }
        --bytesLeft;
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
