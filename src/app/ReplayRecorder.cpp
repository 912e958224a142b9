#include "app/ReplayRecorder.h"

#include "app/Replay.h"
#include "app/StateDigest.h"

#include <cerrno>
#include <cstring>
#include <iostream>

ReplayRecorder::ReplayRecorder(const std::string& path) : path(path) {
    file = std::fopen(path.c_str(), "w");
    if (!file)
        giveUp(errno);
}

ReplayRecorder::~ReplayRecorder() {
    if (file)
        std::fclose(file);
}

void ReplayRecorder::giveUp(int error) {
    std::cout << "Replay: could not write " << path << ": " << std::strerror(error)
              << "; the game goes on without recording." << std::endl;
    if (file)
        std::fclose(file);
    file = nullptr;
}

void ReplayRecorder::line(const std::string& text) {
    if (!file)
        return;
    errno = 0;
    if (std::fputs(text.c_str(), file) < 0 || std::fputc('\n', file) < 0)
        giveUp(errno ? errno : EIO);
}

void ReplayRecorder::flush() {
    if (!file)
        return;
    errno = 0;
    if (std::fflush(file) != 0 || std::ferror(file))
        giveUp(errno ? errno : EIO);
}

std::string ReplayRecorder::hashes(const StateDigest& digest) {
    std::vector<uint32_t> values = digest.hashes();
    std::string text = std::to_string(values.size());
    char word[12];
    for (uint32_t value : values) {
        std::snprintf(word, sizeof word, " %08x", value);
        text += word;
    }
    return text;
}

void ReplayRecorder::begin(int32_t seed, const std::string& fingerprint) {
    line(std::string(Replay::Header) + " " + std::to_string(Replay::Version));
    line("seed " + std::to_string(seed));
    line("data " + fingerprint);
    flush();
}

void ReplayRecorder::key(int frame, int sym, bool down) {
    if (!finished)
        line("k " + std::to_string(frame) + (down ? " + " : " - ") + std::to_string(sym));
}

void ReplayRecorder::cue(int frame, Cue cue) {
    if (!finished)
        line("c " + std::to_string(frame) + " " + cueName(cue));
}

void ReplayRecorder::envelope(int frame, int units) {
    if (finished || units == lastEnvelope)
        return;
    lastEnvelope = units;
    line("e " + std::to_string(frame) + " " + std::to_string(units));
}

void ReplayRecorder::digest(int framesDrawn, const StateDigest& digest) {
    if (finished)
        return;
    line("d " + std::to_string(framesDrawn) + " " + hashes(digest));
    flush();
}

void ReplayRecorder::finish(int framesDrawn, const StateDigest& digest) {
    if (finished)
        return;
    line("q " + std::to_string(framesDrawn) + " " + hashes(digest));
    flush();
    finished = true;
    if (FILE* done = file) {
        file = nullptr;
        if (std::fclose(done) != 0)
            std::cout << "Replay: could not write " << path << ": " << std::strerror(errno) << "."
                      << std::endl;
    }
}
