#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// The short sounds beside the song. Each is decoded whole at start from the data folder's
// "sounds/<name>.ogg"; one that is missing or broken prints one line and stays silent.
//
// Two threads meet here, without a lock: the game's thread asks for a sound (trigger), the
// stream's thread mixes what was asked for into its blocks (mix). The requests pass through a
// ring of one writer and one reader, each stamped with the time it was made, so that a request
// made while no stream ran (the silent clock, a lost server) is dropped instead of played late.
class SoundEffects {
  public:
    // Sounds playing at once; a further start takes the place of the one nearest its end.
    static const int VOICES = 8;
    // Requests waiting for the mixer; more in one go are dropped.
    static const int QUEUE = 64;
    // The longest sound kept, in frames (4 s): these are short answers, never a second song.
    static const int MAX_FRAMES = 4 * 44100;
    // How old a request may be when the mixer first sees it and still be played.
    static const int64_t STALE_MICROS = 250000;

    // Loads "sounds/<name>.ogg" of the data folder for each name; the sound's number is its
    // place in `names`.
    explicit SoundEffects(const std::vector<std::string>& names);
    SoundEffects(const SoundEffects&) = delete;
    SoundEffects& operator=(const SoundEffects&) = delete;

    // Game thread only (the ring's one writer): asks for sound `effect` to start now (or at
    // `atMicros`, HeardClock's clock). Any number out of range, or a sound that did not load,
    // does nothing. Never allocates or blocks.
    void trigger(int effect);
    void trigger(int effect, int64_t atMicros);

    // Stream's thread only: adds the next `frames` frames of every sound playing to the
    // interleaved stereo block `out`, starting first what was asked for by `nowMicros` (and
    // not earlier than STALE_MICROS before it). Never allocates, locks or touches a file.
    void mix(float* out, int frames, int64_t nowMicros);

    int count() const { return static_cast<int>(sounds.size()); }
    bool isLoaded(int effect) const;
    // Frames of sound `effect` (stereo pairs); 0 when it did not load.
    int length(int effect) const;

  private:
    struct Request {
        int effect;
        int64_t micros;
    };
    struct Voice {
        int effect = -1;
        int position = 0;
    };

    static std::vector<float> load(const std::string& path);
    void start(int effect);

    // Interleaved stereo frames of each sound; empty when it did not load.
    std::vector<std::vector<float>> sounds;
    Request queue[QUEUE] = {};
    std::atomic<uint32_t> head{0}; // written by trigger
    std::atomic<uint32_t> tail{0}; // written by mix
    Voice voices[VOICES];
};
