#include "audio/PortAudioDevice.h"

#include "audio/PortAudioCallback.h"

#include <iostream>

PortAudioDevice::~PortAudioDevice() {
    stop();
}

void PortAudioDevice::setCallback(PortAudioCallback* target) {
    callback = target;
}

void PortAudioDevice::setNumChannels(int inputs, int outputs) {
    numInputChannels = inputs;
    numOutputChannels = outputs;
}

void PortAudioDevice::setSamplerate(double rate) {
    sampleRate = rate;
}

void PortAudioDevice::setAPI(const std::string& name) {
    static const struct {
        const char* name;
        PaHostApiTypeId id;
    } apis[] = {
        {"DirectSound", paDirectSound},
        {"MME", paMME},
        {"ASIO", paASIO},
        {"OSS", paOSS},
        {"ALSA", paALSA},
        {"JACK", paJACK},
    };
    hostApi = paCoreAudio;
    for (const auto& api : apis)
        if (name == api.name)
            hostApi = api.id;
}

void PortAudioDevice::chooseDevices(PaDeviceIndex& input, PaDeviceIndex& output) const {
    bool wantInput = numInputChannels >= 1;
    bool wantOutput = numOutputChannels >= 1;
    // The lookup fails for an interface missing from the library build or from this machine;
    // the info is then absent and must not be read.
    PaHostApiIndex index = Pa_HostApiTypeIdToHostApiIndex(hostApi);
    const PaHostApiInfo* info = index >= 0 ? Pa_GetHostApiInfo(index) : nullptr;
    if (info && (!wantInput || info->defaultInputDevice != paNoDevice) &&
        (!wantOutput || info->defaultOutputDevice != paNoDevice)) {
        input = info->defaultInputDevice;
        output = info->defaultOutputDevice;
        return;
    }
    // Both from the library's default interface: devices of two interfaces cannot share a stream.
    input = Pa_GetDefaultInputDevice();
    output = Pa_GetDefaultOutputDevice();
}

bool PortAudioDevice::start() {
    if (started)
        return false;
    if (Pa_Initialize() != paNoError) {
        std::cout << "PortAudioDevice Error: Could not initialise." << std::endl;
        return false;
    }

    PaDeviceIndex inputDevice = paNoDevice;
    PaDeviceIndex outputDevice = paNoDevice;
    chooseDevices(inputDevice, outputDevice);
    bool wantInput = numInputChannels >= 1;
    bool wantOutput = numOutputChannels >= 1;

    PaStreamParameters output = {outputDevice, numOutputChannels, paFloat32, 0.0, nullptr};
    PaStreamParameters input = {inputDevice, numInputChannels, paFloat32, 0.0, nullptr};

    bool devicesFound =
        (!wantInput || inputDevice != paNoDevice) && (!wantOutput || outputDevice != paNoDevice);
    PaError error = paInvalidDevice;
    if (devicesFound) {
        if (wantOutput &&
            Pa_IsFormatSupported(nullptr, &output, sampleRate) == paInvalidSampleRate) {
            // The program always asks for 44100, hence the fixed wording.
            std::cout << "44100Hz samplerate not supported, using 48000Hz." << std::endl;
            sampleRate = 48000.0;
            if (Pa_IsFormatSupported(nullptr, &output, sampleRate) == paInvalidSampleRate)
                std::cout << "48000Hz not supported either?" << std::endl;
        }
        error = Pa_OpenStream(&stream, wantInput ? &input : nullptr, wantOutput ? &output : nullptr,
                              sampleRate, paFramesPerBufferUnspecified, paNoFlag,
                              &PortAudioDevice::portAudioCallback, callback);
    }
    if (error != paNoError) {
        std::cout << "PortAudioDevice Error: Could not open stream." << std::endl;
        stream = nullptr;
        Pa_Terminate();
        return false;
    }
    if (Pa_StartStream(stream) != paNoError) {
        std::cout << "PortAudioDevice Error: Could not start stream." << std::endl;
        Pa_CloseStream(stream);
        stream = nullptr;
        Pa_Terminate();
        return false;
    }
    started = true;
    return true;
}

void PortAudioDevice::stop() {
    if (!started)
        return;
    Pa_StopStream(stream);
    Pa_CloseStream(stream);
    stream = nullptr;
    Pa_Terminate();
    started = false;
}

int PortAudioDevice::portAudioCallback(const void* input, void* output, unsigned long frameCount,
                                       const PaStreamCallbackTimeInfo* timeInfo,
                                       PaStreamCallbackFlags statusFlags, void* userData) {
    (void)timeInfo;
    (void)statusFlags;
    if (userData)
        static_cast<PortAudioCallback*>(userData)->getAudio(
            const_cast<float*>(static_cast<const float*>(input)), static_cast<float*>(output),
            static_cast<int>(frameCount));
    return paContinue;
}
