#pragma once

#include "audio/HeardClock.h"
#include "platform/Thread.h"

// Keeps vorbisfile.h from defining its unused static callback tables in every includer.
#ifndef OV_EXCLUDE_STATIC_CALLBACKS
#define OV_EXCLUDE_STATIC_CALLBACKS
#endif
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class MusicListener;

// Streams the song "sounds/music.ogg" of the data folder and fires the cues of "sounds/times.txt"
// against a clock that counts 44100 frames per second of output, whatever rate the stream runs at.
// The clock counts whole frames, so that it keeps its time over a whole song.
//
// Three threads meet here. The main thread constructs and destroys it and, once a pass, asks
// for the song as heard (hear): the cues whose sound has reached the listener are reported to
// the listener then, and getAmpEnv() gives the envelope of what is being heard. The decoding
// thread (run) refills three quarter-second buffers. The mixing thread (audioBlock: the audio
// library's thread, or the main thread when no stream runs, never both) plays them and follows
// the amplitude envelope. The buffers are handed over only by their needsFill flags: the mixer
// sets a flag once it has played the buffer's last frame, the decoder clears it once the buffer
// is whole again.
class Music : public Thread {
  public:
    static const int BUFFER_FRAMES = 11025;
    static const int NUM_BUFFERS = 3;

    // Opens the song and the cue file and starts decoding. Every failure prints one line and
    // leaves a player that stays silent and fires no cue. `owner` may be null.
    explicit Music(MusicListener* owner);
    // Stops the decoding thread, waking it, and waits for it.
    ~Music() override;

    bool run() override;
    void fillBuffer(int index);

    // Adds the next `frames` frames of music to the interleaved stereo block `out`, which the
    // caller has zeroed, and advances the cue clock. Any block size; never allocates, locks or
    // touches the file. A block of more than two buffers (22050 frames) outruns the decoder.
    // Without a time, the block counts as heard at once (nobody listens: the silent clock);
    // with one, its first frame reaches the listener at `heardAtMicros` (HeardClock's clock) and
    // the rest follow at `rate` frames a second.
    void audioBlock(float* out, int frames);
    void audioBlock(float* out, int frames, int64_t heardAtMicros, double rate);

    // Main thread: brings the story to the song as heard at `nowMicros` (HeardClock's clock):
    // reports the cues now heard, in time order, and takes the envelope heard then.
    void hear(int64_t nowMicros);
    // Listens half the usual time between two calls ahead of now, so that a cue falls to the
    // call nearest to its sound rather than the first one after it.
    void hear();

    // The envelope of the positive peaks of the left channel, as heard at the last hear().
    float getAmpEnv() const { return heardEnv; }

    // The cues as read from the cue file, earliest first; never changed after construction.
    const std::map<float, std::string>& getCues() const { return cues; }
    // Whether a song was opened; without one, audioBlock does nothing at all.
    bool hasSong() const { return file != nullptr; }
    // The cue clock in seconds and in frames; read them on the thread that calls audioBlock.
    float getSongTime() const {
        return static_cast<float>(static_cast<double>(songFrames) / 44100.0);
    }
    int64_t getSongFrames() const { return songFrames; }
    // Main thread: the clock as heard, by the last hear() (or projected, see HeardClock).
    HeardClock& getHeardClock() { return heardClock; }
    // True when no buffer waits for the decoder.
    bool allBuffersFilled() const;

    // Reads a cue file: records of a time line and a name line. A time line that does not begin
    // with a number skips its record; an earlier record wins a tie. Lines are cut at 1023
    // characters; a name loses the carriage return of a CR LF line end.
    static std::map<float, std::string> readCues(const std::string& path);

  private:
    void openSong(const std::string& path);
    void mix(float* out, int frames);
    void reportCue(const std::string& name);

    // The envelope is kept for every ENVELOPE_STEP frames mixed, for ENVELOPE_SLOTS steps (three
    // seconds), so that the main thread can read it where the listener is.
    static const int ENVELOPE_STEP = 256;
    static const int ENVELOPE_SLOTS = 512;

    MusicListener* owner;
    // QUORLINSWAR_AUDIO_DEBUG=1 or cues: each cue is told as it is heard.
    bool tellCues;
    // Frames of the silent start still to come; the music begins in the block that ends it.
    int64_t startDelayFrames = 5 * 44100;
    int64_t songFrames = 33075;
    // The clock's frame at which the music is first heard: no cue is reported before it.
    std::atomic<int64_t> firstMusicFrame{INT64_MAX};
    std::atomic<float> ampEnv{0.0f};
    std::atomic<float> envelopes[ENVELOPE_SLOTS];
    float heardEnv = 0.0f;
    int64_t lastHearing = 0;
    int64_t hearingInterval = 0;
    HeardClock heardClock;
    std::map<float, std::string> cues;
    // The cues with their frames on the clock, in time order; the next one to report.
    std::vector<std::pair<int64_t, std::string>> cueFrames;
    size_t nextCue = 0;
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
    // The decoder sleeps on this between passes, so that a stop wakes it at once.
    std::mutex wakeLock;
    std::condition_variable wake;
    // Set by run() as its last act, so the destructor knows the decoder is done with the file.
    std::atomic<bool> decoderFinished{false};
};
