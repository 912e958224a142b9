#include "app/ReplayRecorder.h"

#include "app/Replay.h"
#include "app/StateDigest.h"
#include "platform/DisplayLoss.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

std::string because(int error) {
    if (error == ENXIO)
        return "it is a FIFO that no process reads";
    if (error == EAGAIN)
        return "its reader does not keep up";
    return std::strerror(error);
}

// The path with its links and dots resolved, for a file that may not exist yet: its folder's
// real path and its own name. Empty when even the folder cannot be found.
std::string resolved(const std::string& path) {
    if (char* real = realpath(path.c_str(), nullptr)) {
        std::string result = real;
        std::free(real);
        return result;
    }
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    char* real = realpath(folder.c_str(), nullptr);
    if (!real)
        return "";
    std::string result = std::string(real) + (std::strcmp(real, "/") == 0 ? "" : "/") + name;
    std::free(real);
    return result;
}

} // namespace

ReplayRecorder::ReplayRecorder(const std::string& path) : path(path) {
    int error = 0;
    if (!output.open(path, error))
        giveUp(error);
    else
        farewell = DisplayLoss::addFarewell([this] { closeCutShort(); });
}

ReplayRecorder::~ReplayRecorder() {
    if (farewell)
        DisplayLoss::removeFarewell(farewell);
    // Ended without its end record (a fatal error): kept as a recording cut short.
    if (output.isOpen()) {
        output.cutBackTo(committed);
        int error = 0;
        output.finish(error);
    }
}

std::string ReplayRecorder::refusal(const std::string& path, const std::string& dataFolder,
                                    const std::string& settingsFile) {
    std::string target = resolved(path);
    if (target.empty())
        return "";
    if (target == resolved(settingsFile))
        return "Replay: will not record onto the settings file " + settingsFile + ".";
    std::string data = dataFolder.empty() ? std::string() : resolved(dataFolder);
    if (!data.empty() && (target == data || target.compare(0, data.size() + 1, data + "/") == 0))
        return "Replay: will not record into the data folder " + dataFolder + " (" + path + ").";
    return "";
}

void ReplayRecorder::giveUp(int error) {
    std::cout << "Replay: could not write " << path << ": " << because(error)
              << "; the game goes on without recording." << std::endl;
    pending.clear();
    if (!output.isOpen())
        return;
    // A file of its own keeps its whole digests and plays back up to the last; a file it was
    // to replace stays as it was.
    output.cutBackTo(committed);
    int ignored = 0;
    output.finish(ignored);
}

void ReplayRecorder::line(const std::string& text) {
    if (output.isOpen()) {
        pending += text;
        pending += '\n';
    }
}

void ReplayRecorder::flush() {
    if (!output.isOpen() || pending.empty())
        return;
    int error = 0;
    if (!output.write(pending, error)) {
        giveUp(error);
        return;
    }
    pending.clear();
    committed = output.getWritten();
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
    if (output.isOpen())
        lastDigest = framesDrawn;
}

void ReplayRecorder::finish(int framesDrawn, const StateDigest& digest) {
    if (finished)
        return;
    line("q " + std::to_string(framesDrawn) + " " + hashes(digest));
    flush();
    finished = true;
    int error = 0;
    if (output.isOpen() && !output.finish(error))
        std::cout << "Replay: could not write " << path << ": " << std::strerror(error) << "."
                  << std::endl;
}

void ReplayRecorder::closeCutShort() {
    if (finished || !output.isOpen())
        return;
    finished = true;
    // What follows the last digest is a part of a second that no digest checks.
    pending.clear();
    output.cutBackTo(committed);
    int error = 0;
    if (!output.finish(error)) {
        std::cout << "Replay: could not write " << path << ": " << std::strerror(error) << "."
                  << std::endl;
        return;
    }
    if (lastDigest > 0)
        std::cout << "Replay: the recording " << path << " is cut short; it plays back to frame "
                  << lastDigest << "." << std::endl;
    else
        std::cout << "Replay: the recording " << path
                  << " is cut short before its first digest; it cannot be played back."
                  << std::endl;
}
