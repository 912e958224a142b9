#pragma once

// Whatever fills the output stream's blocks. Called on the audio library's thread, so an
// implementation must not wait on other threads or allocate.
class PortAudioCallback {
  public:
    virtual ~PortAudioCallback() = default;

    // `out` holds `frames` interleaved stereo frames (2 x frames floats); `in` the input samples,
    // or none when the stream has no input. The block's first frame reaches the listener
    // `outputDelay` seconds from now, as the library tells it for this block.
    virtual void getAudio(float* in, float* out, int frames, double outputDelay) = 0;
};
