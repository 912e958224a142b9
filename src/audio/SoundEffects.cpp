#include "audio/SoundEffects.h"

#include "audio/HeardClock.h"
#include "platform/FilePath.h"
#include "platform/RegularFile.h"

// Keeps vorbisfile.h from defining its unused static callback tables here.
#ifndef OV_EXCLUDE_STATIC_CALLBACKS
#define OV_EXCLUDE_STATIC_CALLBACKS
#endif
#include <vorbis/vorbisfile.h>

#include <iostream>

namespace {

// A sound file is a few seconds of Vorbis at most: anything past this is no sound of ours.
const std::uint64_t EFFECT_FILE_LIMIT = 4u << 20;

} // namespace

SoundEffects::SoundEffects(const std::vector<std::string>& names) {
    FilePath folder = FilePath::getDataFilesDir().getChild("sounds");
    sounds.reserve(names.size());
    for (const std::string& name : names)
        sounds.push_back(load(folder.getChild(name + ".ogg").getPath()));
}

std::vector<float> SoundEffects::load(const std::string& path) {
    std::vector<float> frames;
    RegularFile file(path, EFFECT_FILE_LIMIT);
    if (!file.isOpen()) {
        std::cout << "SoundEffects: Could not open " << path << " (" << file.reason()
                  << "); that sound is left out." << std::endl;
        return frames;
    }
    FILE* stream = file.releaseStream();
    OggVorbis_File vorbis;
    if (!stream || ov_open(stream, &vorbis, nullptr, 0) < 0) {
        // A failed ov_open leaves the file to us.
        if (stream)
            std::fclose(stream);
        std::cout << "SoundEffects: Could not decode " << path << "; that sound is left out."
                  << std::endl;
        return frames;
    }
    vorbis_info* info = ov_info(&vorbis, 0);
    const int right = info && info->channels >= 2 ? 1 : 0;
    bool broken = !info;
    while (!broken) {
        float** pcm = nullptr;
        int section = 0;
        long got = ov_read_float(&vorbis, &pcm, 4096, &section);
        // The end, or the end of the first logical stream: what follows is no part of it.
        if (got == 0 || section > 0)
            break;
        if (got < 0 || frames.size() / 2 + static_cast<size_t>(got) > MAX_FRAMES) {
            broken = true;
            break;
        }
        for (long i = 0; i < got; ++i) {
            frames.push_back(pcm[0][i]);
            frames.push_back(pcm[right][i]);
        }
    }
    ov_clear(&vorbis);
    if (broken || frames.empty()) {
        std::cout << "SoundEffects: Could not decode " << path
                  << (broken && !frames.empty() ? " (longer than 4 s or damaged)" : "")
                  << "; that sound is left out." << std::endl;
        frames.clear();
        frames.shrink_to_fit();
    }
    return frames;
}

bool SoundEffects::isLoaded(int effect) const {
    return effect >= 0 && effect < count() && !sounds[static_cast<size_t>(effect)].empty();
}

int SoundEffects::length(int effect) const {
    return isLoaded(effect) ? static_cast<int>(sounds[static_cast<size_t>(effect)].size() / 2) : 0;
}

void SoundEffects::trigger(int effect) {
    trigger(effect, HeardClock::nowMicros());
}

void SoundEffects::trigger(int effect, int64_t atMicros) {
    if (!isLoaded(effect))
        return;
    uint32_t at = head.load(std::memory_order_relaxed);
    if (at - tail.load(std::memory_order_acquire) >= static_cast<uint32_t>(QUEUE))
        return;
    queue[at % QUEUE] = {effect, atMicros};
    head.store(at + 1, std::memory_order_release);
}

void SoundEffects::start(int effect) {
    // A free voice, or else the one closest to its end, whose loss is least heard.
    int best = 0;
    int bestLeft = 0;
    for (int i = 0; i < VOICES; ++i) {
        const Voice& voice = voices[i];
        if (voice.effect < 0) {
            best = i;
            break;
        }
        int left = length(voice.effect) - voice.position;
        if (i == 0 || left < bestLeft) {
            best = i;
            bestLeft = left;
        }
    }
    voices[best] = {effect, 0};
}

void SoundEffects::mix(float* out, int frames, int64_t nowMicros) {
    uint32_t next = tail.load(std::memory_order_relaxed);
    const uint32_t end = head.load(std::memory_order_acquire);
    for (; next != end; ++next) {
        const Request& request = queue[next % QUEUE];
        if (nowMicros - request.micros <= STALE_MICROS)
            start(request.effect);
    }
    tail.store(end, std::memory_order_release);

    bool touched = false;
    for (Voice& voice : voices) {
        if (voice.effect < 0)
            continue;
        const std::vector<float>& sound = sounds[static_cast<size_t>(voice.effect)];
        const int left = static_cast<int>(sound.size() / 2) - voice.position;
        const int n = left < frames ? left : frames;
        const float* samples = sound.data() + 2 * static_cast<size_t>(voice.position);
        for (int i = 0; i < 2 * n; ++i)
            out[i] += samples[i];
        touched = touched || n > 0;
        voice.position += n;
        if (voice.position >= static_cast<int>(sound.size() / 2))
            voice.effect = -1;
    }
    // The song peaks just under full scale: a sound over it is held at full scale rather than
    // left to wrap or crackle in the device's conversion.
    if (touched)
        for (int i = 0; i < 2 * frames; ++i)
            out[i] = out[i] > 1.0f ? 1.0f : (out[i] < -1.0f ? -1.0f : out[i]);
}
