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

LineReader::LineReader(InMemory, const std::string& text, size_t maxLength)
    : inMemory(true), text(text), maxLength(maxLength), bytesLeft(text.size()),
      status(RegularFile::Status::Open), endReached(false) {}

LineReader LineReader::overText(const std::string& text, size_t maxLength) {
    return LineReader(InMemory(), text, maxLength);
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

int LineReader::nextByte() {
    // A file that grows while it is read ends at the cap all the same.
    if (bytesLeft == 0)
        return EOF;
    int c = EOF;
    if (file)
        c = std::fgetc(file);
    else if (textPosition < text.size())
        c = static_cast<unsigned char>(text[textPosition++]);
    if (c != EOF)
        --bytesLeft;
    return c;
}

std::string LineReader::readLine() {
    std::string line;
    nextLine(line);
    return line;
}

bool LineReader::nextLine(std::string& line) {
    line.clear();
    if (!isOpen()) {
        endReached = true;
        return false;
    }
    bool any = false;
    bool cut = false;
    for (;;) {
        int c = nextByte();
        if (c == EOF) {
            endReached = true; // also on a read error, so no caller loops forever
            break;
        }
        any = true;
        if (c == '\n')
            break;
        if (line.size() < maxLength)
            line.push_back(static_cast<char>(c));
        else
            cut = true;
    }
    if (!cut && !line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}
