#pragma once

#include <portaudio.h>
#include <string>

class PortAudioCallback;

// One callback-driven output stream of 32-bit float samples. The settings take effect at the
// next start(). The library is initialised exactly while the stream runs.
class PortAudioDevice {
  public:
    PortAudioDevice() = default;
    ~PortAudioDevice();
    PortAudioDevice(const PortAudioDevice&) = delete;
    PortAudioDevice& operator=(const PortAudioDevice&) = delete;

    void setCallback(PortAudioCallback* callback);
    void setNumChannels(int inputs, int outputs);
    void setSamplerate(double rate);
    // "DirectSound", "MME", "ASIO", "OSS", "ALSA" and "JACK" pick that interface (exact,
    // case-sensitive); anything else, the empty name included, picks CoreAudio.
    void setAPI(const std::string& name);

    // True when the stream runs. False, with one line printed, when it cannot be opened; false
    // without effect when it already runs. An interface that this machine or library build does
    // not offer, or that has no output device, gives way to the library's default output device.
    bool start();
    // Stops and closes the stream and releases the library; nothing when not started. After it
    // returns no callback runs.
    void stop();

    bool isStarted() const { return started; }
    // The rate in use: 48000 after start() found 44100 refused.
    double getSamplerate() const { return sampleRate; }
    PaHostApiTypeId getAPI() const { return hostApi; }

    // The stream callback; `userData` is the PortAudioCallback. Always asks for more.
    static int portAudioCallback(const void* input, void* output, unsigned long frameCount,
                                 const PaStreamCallbackTimeInfo* timeInfo,
                                 PaStreamCallbackFlags statusFlags, void* userData);

  private:
    void chooseDevices(PaDeviceIndex& input, PaDeviceIndex& output) const;

    PaStream* stream = nullptr;
    PortAudioCallback* callback = nullptr;
    int numInputChannels = 0;
    int numOutputChannels = 2;
    double sampleRate = 44100.0;
    PaHostApiTypeId hostApi = paCoreAudio;
    bool started = false;
};
