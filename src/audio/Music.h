#pragma once

#include "platform/Thread.h"

// Keeps vorbisfile.h from defining its unused static callback tables in every includer.
#ifndef OV_EXCLUDE_STATIC_CALLBACKS
#define OV_EXCLUDE_STATIC_CALLBACKS
#endif
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <string>

class MusicListener;

// Streams the song "sounds/music.ogg" of the data folder and fires the cues of "sounds/times.txt"
// against a clock that counts 44100 frames per second of output, whatever rate the stream runs at.
//
// Three threads meet here. The main thread constructs and destroys it and reads getAmpEnv(). The
// decoding thread (run) refills three quarter-second buffers. The mixing thread (audioBlock: the
// audio library's thread, or the main thread when no stream runs, never both) plays them, follows
// the amplitude envelope and reports cues to the listener. The buffers are handed over only by
// their needsFill flags: the mixer sets a flag once it has played the buffer's last frame, the
// decoder clears it once the buffer is whole again.
class Music : public Thread {
  public:
    static const int BUFFER_FRAMES = 11025;
    static const int NUM_BUFFERS = 3;

    // Opens the song and the cue file and starts decoding. Every failure prints one line and
    // leaves a player that stays silent and fires no cue. `owner` may be null.
    explicit Music(MusicListener* owner);
    // Stops the decoding thread and waits for it.
    ~Music() override;

    bool run() override;
    void fillBuffer(int index);

    // Adds the next `frames` frames of music to the interleaved stereo block `out`, which the
    // caller has zeroed; then advances the cue clock and reports the cues now due. Any block
    // size; never allocates, locks or touches the file. A block of more than two buffers
    // (22050 frames) outruns the decoder.
    void audioBlock(float* out, int frames);

    // Follows the positive peaks of the left channel; safe to read from any thread.
    float getAmpEnv() const { return ampEnv.load(std::memory_order_relaxed); }

    // The cues as read from the cue file, earliest first; never changed after construction.
    const std::map<float, std::string>& getCues() const { return cues; }
    // Whether a song was opened; without one, audioBlock does nothing at all.
    bool hasSong() const { return file != nullptr; }
    // The cue clock in seconds; read it on the thread that calls audioBlock.
    float getSongTime() const { return songTime; }
    // True when no buffer waits for the decoder.
    bool allBuffersFilled() const;

    // Reads a cue file: records of a time line and a name line. A time line that does not begin
    // with a number skips its record; an earlier record wins a tie. Lines are cut at 1023
    // characters; a name loses the carriage return of a CR LF line end.
    static std::map<float, std::string> readCues(const std::string& path);

  private:
    void openSong(const std::string& path);
    void reportCue(const std::string& name);

    MusicListener* owner;
    float startDelay = 5.0f;
    float songTime = 0.75f;
    std::atomic<float> ampEnv{0.0f};
    std::map<float, std::string> cues;
    // The next cue to fire; cues are passed over, never erased, so that mixing frees nothing.
    std::map<float, std::string>::const_iterator nextCue;
    FILE* file = nullptr;
    OggVorbis_File vorbisFile;
    int readPosition = 0;
    // The buffer the decoder refills next.
    int nextFill = 0;
    // Channel played on the right: 1, or 0 for a mono song.
    int rightChannel = 1;
    float leftBuffers[NUM_BUFFERS][BUFFER_FRAMES];
    float rightBuffers[NUM_BUFFERS][BUFFER_FRAMES];
    int currentBuffer = 0;
    std::atomic<bool> needsFill[NUM_BUFFERS];
    int positionInBuffer = 0;
    std::atomic<bool> stopRequested{false};
    // Set by run() as its last act, so the destructor knows the decoder is done with the file.
    std::atomic<bool> decoderFinished{false};
};
