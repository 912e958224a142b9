#pragma once

#include "audio/Cue.h"
#include "platform/OutputFile.h"

#include <cstdint>
#include <string>
#include <vector>

class StateDigest;

// Writes a replay file as the game goes: the header with the seed and the data fingerprint,
// then a line for every key, cue and change of envelope, a digest every DigestInterval frames,
// and the end of the game with its last digest. The lines reach the file with every digest, so
// a game that crashes leaves all but its last second, which plays back up to that digest. An
// existing file is replaced only when the recording ends (it is written beside it until then).
// A file that cannot be written (no such folder, no permission, a full disk, a FIFO that no
// one reads) is said once on standard output; the game plays on and nothing more is written.
class ReplayRecorder {
  public:
    static constexpr int DigestInterval = 30;

    explicit ReplayRecorder(const std::string& path);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Why a recording may not be written at that path, in one line; empty when it may. The
    // settings file and the data folder's files are the game's own: a recording would replace
    // them (and the fingerprint it starts with would be taken after a cue file was emptied).
    static std::string refusal(const std::string& path, const std::string& dataFolder,
                               const std::string& settingsFile);

    void begin(int32_t seed, const std::string& fingerprint);
    void key(int frame, int sym, bool down);
    void cue(int frame, Cue cue);
    // The envelope used in the frame, in 1024ths; written only when it changes.
    void envelope(int frame, int units);
    // The state once that many steps are taken; FrameStep takes one every DigestInterval.
    void digest(int framesDrawn, const StateDigest& digest);
    // The game has ended after that many frames; later calls write nothing.
    void finish(int framesDrawn, const StateDigest& digest);
    // The game cannot end as usual (its display went away): the file is closed with what it
    // has, a recording cut short after its last digest, and a line says so.
    void closeCutShort();

    // Whether lines still go to the file.
    bool isWriting() const { return output.isOpen(); }
    bool isFinished() const { return finished; }
    const std::string& getPath() const { return path; }

  private:
    void line(const std::string& text);
    void flush();
    void giveUp(int error);
    static std::string hashes(const StateDigest& digest);

    std::string path;
    OutputFile output;
    std::string pending;     // lines not yet written
    long long committed = 0; // bytes up to the end of the last digest written
    int lastDigest = -1;
    int lastEnvelope = 0;
    bool finished = false;
    int farewell = 0;
};
