#include "audio/Music.h"

#include "audio/LibraryChatter.h"
#include "audio/MusicListener.h"
#include "platform/FilePath.h"
#include "platform/LineReader.h"
#include "platform/RegularFile.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <optional>
#include <thread>

namespace {

const int TIMING_RATE = 44100;
// Three hours: no song of the game comes near it, and frame positions stay far inside the
// 32-bit read position. A file that claims more is broken, however it decodes.
const ogg_int64_t MAX_SONG_FRAMES = 3LL * 3600 * 44100;

// A decimal number after optional white space; whatever follows it is ignored.
bool parseTime(const std::string& line, float& time) {
    const char* p = line.c_str();
    const char* end = p + line.size();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\v' || *p == '\f'))
        ++p;
    if (p < end && *p == '+')
        ++p;
    float value = 0.0f;
    std::from_chars_result result = std::from_chars(p, end, value);
    // A NaN key would break the map's ordering.
    if (result.ec != std::errc() || !std::isfinite(value))
        return false;
    time = value;
    return true;
}

} // namespace

Music::Music(MusicListener* owner) : owner(owner), tellCues(LibraryChatter::cuesWanted()) {
    for (std::atomic<bool>& flag : needsFill)
        flag.store(true, std::memory_order_relaxed);
    for (std::atomic<float>& value : envelopes)
        value.store(0.0f, std::memory_order_relaxed);
    std::memset(leftBuffers, 0, sizeof leftBuffers);
    std::memset(rightBuffers, 0, sizeof rightBuffers);
    FilePath sounds = FilePath::getDataFilesDir().getChild("sounds");
    openSong(sounds.getChild("music.ogg").getPath());
    cues = readCues(sounds.getChild("times.txt").getPath());
    // A cue for time T is due once the clock has counted T seconds of whole frames.
    for (const auto& [time, name] : cues)
        cueFrames.emplace_back(
            static_cast<int64_t>(std::ceil(static_cast<double>(time) * TIMING_RATE)), name);
    heardClock.mixedNow(songFrames);
}

void Music::openSong(const std::string& path) {
    RegularFile song(path, RegularFile::SongLimit);
    RegularFile::Status status = song.getStatus();
    if (status == RegularFile::Status::NotRegular || status == RegularFile::Status::TooLarge) {
        std::cout << "vorbisfile: Could not open file: " << path << " ("
                  << (status == RegularFile::Status::TooLarge ? "larger than 512 MB"
                                                              : "not a regular file")
                  << ")" << std::endl;
        return;
    }
    file = song.releaseStream();
    if (!file) {
        std::cout << "vorbisfile: fopen could not open file: " << path << std::endl;
        return;
    }
    if (ov_open(file, &vorbisFile, nullptr, 0) < 0) {
        std::cout << "vorbisfile: Could not open file: " << path << std::endl;
        // A failed ov_open leaves the file to us. Without a decoder the player is silent, like
        // one without a file.
        std::fclose(file);
        file = nullptr;
        return;
    }
    if (ov_streams(&vorbisFile) < 1) {
        ov_clear(&vorbisFile);
        file = nullptr;
        std::cout << "vorbisfile: There are no streams in this file?" << std::endl;
        return;
    }
    ogg_int64_t length = ov_pcm_total(&vorbisFile, 0);
    if (length > MAX_SONG_FRAMES) {
        ov_clear(&vorbisFile);
        file = nullptr;
        std::cout << "vorbisfile: Could not open file: " << path << " (it claims to last "
                  << length / 44100 / 3600 << " hours)" << std::endl;
        return;
    }
    vorbis_info* info = ov_info(&vorbisFile, 0);
    rightChannel = info && info->channels >= 2 ? 1 : 0;
    std::cout << "vorbisfile: Loaded file: " << path << std::endl;
    for (int i = 0; i < NUM_BUFFERS; ++i)
        fillBuffer(i);
    // The flags stay set, so the thread's first pass decodes all three again, going on from
    // where these stopped: the song is heard from 0.75 s.
    if (!startThread(this)) {
        // Nothing would refill the buffers: the player is silent, like one without a song.
        std::cout << "Music: Could not start the decoder's thread (" << startError()
                  << "); the game goes on without music." << std::endl;
        ov_clear(&vorbisFile);
        file = nullptr;
    }
}

Music::~Music() {
    {
        std::lock_guard<std::mutex> hold(wakeLock);
        stopRequested.store(true, std::memory_order_release);
    }
    wake.notify_all();
    if (isStarted())
        while (!decoderFinished.load(std::memory_order_acquire))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (file)
        ov_clear(&vorbisFile);
}

bool Music::run() {
    while (!stopRequested.load(std::memory_order_acquire)) {
        // The mixer gives buffers back in turn, so they are refilled in that same turn: when it
        // has given back two since the last pass (a long block), buffer 2 before buffer 0, the
        // song's next piece must go into buffer 2. Looking at 0, 1, 2 always from 0 would swap
        // them.
        for (int i = 0; i < NUM_BUFFERS; ++i) {
            if (!needsFill[nextFill].load(std::memory_order_acquire))
                break;
            fillBuffer(nextFill);
            needsFill[nextFill].store(false, std::memory_order_release);
            nextFill = (nextFill + 1) % NUM_BUFFERS;
        }
        std::unique_lock<std::mutex> hold(wakeLock);
        wake.wait_for(hold, std::chrono::milliseconds(62),
                      [this] { return stopRequested.load(std::memory_order_acquire); });
    }
    decoderFinished.store(true, std::memory_order_release);
    return true;
}

void Music::fillBuffer(int index) {
    float* left = leftBuffers[index];
    float* right = rightBuffers[index];
    int filled = 0;
    // Each buffer goes on where the last one stopped, so a seek is only needed after a loop;
    // seeking to where the decoder already is costs a fifth of the decoding.
    if (ov_pcm_tell(&vorbisFile) != readPosition)
        ov_pcm_seek(&vorbisFile, readPosition);
    while (filled < BUFFER_FRAMES) {
        float** pcm = nullptr;
        int stream = 0;
        long frames = ov_read_float(&vorbisFile, &pcm, BUFFER_FRAMES - filled, &stream);
        if (stream > 0 || frames <= 0) {
            // The end of the first logical stream: loop to the song's start. A song that gives
            // nothing even from its start would loop here for ever, so that ends in silence.
            if (readPosition == 0) {
                std::memset(left + filled, 0, sizeof(float) * (BUFFER_FRAMES - filled));
                std::memset(right + filled, 0, sizeof(float) * (BUFFER_FRAMES - filled));
                return;
            }
            readPosition = 0;
            ov_pcm_seek(&vorbisFile, 0);
            continue;
        }
        std::memcpy(left + filled, pcm[0], sizeof(float) * frames);
        std::memcpy(right + filled, pcm[rightChannel], sizeof(float) * frames);
        filled += static_cast<int>(frames);
        readPosition += static_cast<int>(frames);
    }
}

bool Music::allBuffersFilled() const {
    for (const std::atomic<bool>& flag : needsFill)
        if (flag.load(std::memory_order_acquire))
            return false;
    return true;
}

void Music::audioBlock(float* out, int frames) {
    if (!file || frames <= 0)
        return;
    mix(out, frames);
    heardClock.mixedNow(songFrames);
}

void Music::audioBlock(float* out, int frames, int64_t heardAtMicros, double rate) {
    if (!file || frames <= 0)
        return;
    int64_t first = songFrames;
    mix(out, frames);
    heardClock.mixed(first, songFrames, heardAtMicros, rate);
}

void Music::mix(float* out, int frames) {
    int64_t blockStart = songFrames;
    songFrames += frames;
    int start = 0;
    if (startDelayFrames > 0) {
        startDelayFrames -= frames;
        if (startDelayFrames > 0)
            return;
        // The music starts where the delay ends, so that the song's frames stand at a fixed
        // distance from the cue clock whatever the block size.
        start = static_cast<int>(frames + startDelayFrames);
        firstMusicFrame.store(blockStart + start, std::memory_order_relaxed);
    }

    float env = ampEnv.load(std::memory_order_relaxed);
    // A buffer the decoder has not given back yet is played as silence rather than read while
    // it is being written.
    bool ready = !needsFill[currentBuffer].load(std::memory_order_acquire);
    for (int i = start; i < frames; ++i) {
        if (ready) {
            out[2 * i] += leftBuffers[currentBuffer][positionInBuffer];
            out[2 * i + 1] += rightBuffers[currentBuffer][positionInBuffer];
        }
        if (++positionInBuffer == BUFFER_FRAMES) {
            needsFill[currentBuffer].store(true, std::memory_order_release);
            currentBuffer = (currentBuffer + 1) % NUM_BUFFERS;
            positionInBuffer = 0;
            ready = !needsFill[currentBuffer].load(std::memory_order_acquire);
        }
        float left = out[2 * i];
        if (left > env)
            env = left;
        else if (env > 0.0001f)
            env *= 0.9999f;
        else
            env = 0.0f;
        int64_t frame = blockStart + i + 1;
        if (frame % ENVELOPE_STEP == 0)
            envelopes[(frame / ENVELOPE_STEP) % ENVELOPE_SLOTS].store(env,
                                                                      std::memory_order_relaxed);
    }
    ampEnv.store(env, std::memory_order_relaxed);
}

void Music::hear() {
    int64_t now = HeardClock::nowMicros();
    // A long gap (the first frame loads every texture, or the game was stopped) does not count.
    if (lastHearing > 0 && now - lastHearing < 100000)
        hearingInterval += (now - lastHearing - hearingInterval) / 8;
    lastHearing = now;
    hear(now + hearingInterval / 2);
}

void Music::hear(int64_t nowMicros) {
    if (!file)
        return;
    int64_t heard = heardClock.heardBy(nowMicros);
    // What was mixed last is heard at once on the silent clock; otherwise the envelope of the
    // step being heard.
    if (heard < firstMusicFrame.load(std::memory_order_relaxed))
        return;
    if (heardClock.caughtUp())
        heardEnv = ampEnv.load(std::memory_order_relaxed);
    else
        heardEnv =
            envelopes[(heard / ENVELOPE_STEP) % ENVELOPE_SLOTS].load(std::memory_order_relaxed);
    while (nextCue < cueFrames.size() && heard >= cueFrames[nextCue].first) {
        // For measuring how the story keeps to the music: the steady clock's seconds.
        if (tellCues)
            std::cout << "Cue " << cueFrames[nextCue].second << " heard at " << std::fixed
                      << std::setprecision(6) << static_cast<double>(HeardClock::nowMicros()) / 1e6
                      << std::defaultfloat << std::endl;
        reportCue(cueFrames[nextCue].second);
        ++nextCue;
    }
}

void Music::reportCue(const std::string& name) {
    if (!owner)
        return;
    if (std::optional<Cue> cue = cueOfFileWord(name))
        owner->cue(*cue);
}

std::map<float, std::string> Music::readCues(const std::string& path) {
    std::map<float, std::string> result;
    LineReader reader(path);
    std::string refusal = reader.refusal("Music");
    if (!refusal.empty())
        std::cout << refusal << std::endl;
    std::string timeLine;
    std::string name;
    while (reader.nextLine(timeLine)) {
        if (!reader.nextLine(name))
            break;
        float time = 0.0f;
        if (parseTime(timeLine, time))
            result.emplace(time, name);
    }
    return result;
}
