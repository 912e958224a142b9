#pragma once

#include <cstdint>

class PortAudioCallback;

// An output stream of interleaved 32-bit float frames, filled by a callback on a thread of the
// stream's own. The settings take effect at the next start(). SoundOutput uses it from the main
// thread, or from one thread at a time.
class OutputDevice {
  public:
    virtual ~OutputDevice() = default;

    virtual void setCallback(PortAudioCallback* callback) = 0;
    virtual void setNumChannels(int inputs, int outputs) = 0;
    virtual void setSamplerate(double rate) = 0;

    // True when the stream runs; false, with one line printed (none when `tell` is false), when
    // it cannot be opened; false without effect when it already runs.
    virtual bool start(bool tell = true) = 0;
    // Stops the stream, waiting for what it still plays; nothing when not started. After it
    // returns the callback is not called again.
    virtual void stop() = 0;
    // Like stop(), but at once: waits at most `waitMilliseconds` for the library, then leaves
    // it to finish by itself (0: the caller's frame does not wait at all).
    virtual void abandon(int waitMilliseconds) = 0;
    // True once the running stream is no longer served. Main thread, once per frame.
    virtual bool isStalled() = 0;

    virtual bool isStarted() const = 0;
    // Frames the running stream has asked for; safe from any thread.
    virtual uint64_t getFramesPulled() const = 0;
    // The rate in use: 48000 after start() found 44100 refused.
    virtual double getSamplerate() const = 0;
    // Seconds from a block's mixing to its being heard, as the running stream was opened with.
    virtual double getLatency() const = 0;
};
