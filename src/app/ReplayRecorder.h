#pragma once

#include "audio/Cue.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class StateDigest;

// Writes a replay file as the game goes: the header with the seed and the data fingerprint,
// then a line for every key, cue and change of envelope, a digest every DigestInterval frames,
// and the end of the game with its last digest. The file is flushed with every digest, so a
// game that crashes leaves all but its last second. A file that cannot be written (no such
// folder, no permission, a full disk) is said once on standard output; the game plays on and
// nothing more is written.
class ReplayRecorder {
  public:
    static constexpr int DigestInterval = 30;

    explicit ReplayRecorder(const std::string& path);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void begin(int32_t seed, const std::string& fingerprint);
    void key(int frame, int sym, bool down);
    void cue(int frame, Cue cue);
    // The envelope used in the frame, in 1024ths; written only when it changes.
    void envelope(int frame, int units);
    // The state once that many frames are drawn; the game takes one every DigestInterval.
    void digest(int framesDrawn, const StateDigest& digest);
    // The game has ended after that many frames; later calls write nothing.
    void finish(int framesDrawn, const StateDigest& digest);

    // Whether lines still go to the file.
    bool isWriting() const { return file != nullptr; }
    bool isFinished() const { return finished; }
    const std::string& getPath() const { return path; }

  private:
    void line(const std::string& text);
    void flush();
    void giveUp(int error);
    static std::string hashes(const StateDigest& digest);

    std::string path;
    FILE* file = nullptr;
    int lastEnvelope = 0;
    bool finished = false;
};
