#include "SongPlayback.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vorbis/vorbisfile.h>

namespace {

const float loud = 0.01f;     // a sample that is clearly part of the music
const float silent = 1.0e-4f; // below this both channels count as silence
const long shortestGap = 88;  // 2 ms at 44100 Hz: shorter runs are zero crossings

uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

long firstLoud(const std::vector<float>& samples, long from) {
    for (long i = from; i < static_cast<long>(samples.size() / 2); ++i)
        if (std::fabs(samples[2 * i]) > loud || std::fabs(samples[2 * i + 1]) > loud)
            return i;
    return -1;
}

} // namespace

SongPlayback::SongPlayback(const std::string& songPath, long firstFrame) {
    OggVorbis_File file;
    if (ov_fopen(songPath.c_str(), &file) != 0)
        return;
    vorbis_info* info = ov_info(&file, -1);
    if (info && info->channels == 2) {
        rate = static_cast<int>(info->rate);
        float** pcm;
        int stream = 0;
        long frame = 0;
        long n;
        while ((n = ov_read_float(&file, &pcm, 4096, &stream)) > 0 && stream == 0) {
            for (long i = 0; i < n; ++i, ++frame)
                if (frame >= firstFrame) {
                    song.push_back(pcm[0][i]);
                    song.push_back(pcm[1][i]);
                }
        }
    }
    ov_clear(&file);
}

std::vector<float> SongPlayback::readWav(const std::string& path, int& rate) {
    std::vector<float> samples;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return samples;
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    fclose(file);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0)
        return samples;
    int format = 0, channels = 0, bits = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = le32(&bytes[at + 4]);
        const unsigned char* body = &bytes[at + 8];
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && at + 8 + 16 <= bytes.size()) {
            format = body[0] | (body[1] << 8);
            channels = body[2] | (body[3] << 8);
            rate = static_cast<int>(le32(body + 4));
            bits = body[14] | (body[15] << 8);
            if (format == 0xFFFE && size >= 26)
                format = body[24] | (body[25] << 8); // the sub-format of an extensible header
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            if (channels != 2)
                return samples;
            // A recorder that was stopped may not have written the final size: read to the end.
            size_t end = bytes.size();
            if (size != 0 && size != 0xFFFFFFFFu && at + 8 + size <= end)
                end = at + 8 + size;
            for (size_t p = at + 8; format == 3 && bits == 32 && p + 4 <= end; p += 4) {
                float value;
                std::memcpy(&value, &bytes[p], 4);
                samples.push_back(value);
            }
            for (size_t p = at + 8; format == 1 && bits == 16 && p + 2 <= end; p += 2)
                samples.push_back(static_cast<int16_t>(bytes[p] | (bytes[p + 1] << 8)) / 32768.0f);
            if (samples.size() % 2)
                samples.pop_back();
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    return samples;
}

SongPlayback::Measure SongPlayback::compare(const std::string& wavPath) const {
    Measure measure;
    int recordedRate = 0;
    std::vector<float> recording = readWav(wavPath, recordedRate);
    long recordedFrames = static_cast<long>(recording.size() / 2);
    long songFrames = static_cast<long>(song.size() / 2);
    long songStart = firstLoud(song, 0);
    if (recordedRate != rate || firstLoud(recording, 0) < 0 || songStart < 0)
        return measure;

    // Coarse alignment of the two loudness envelopes (10 ms blocks), so that a click or a gap
    // before the music cannot mislead it; then refined frame by frame on a window of music.
    const long block = rate / 100;
    auto envelope = [block](const std::vector<float>& samples) {
        std::vector<double> levels(samples.size() / 2 / block);
        for (size_t b = 0; b < levels.size(); ++b) {
            double sum = 0;
            for (long i = 0; i < 2 * block; ++i)
                sum += std::fabs(samples[2 * block * b + i]);
            levels[b] = sum;
        }
        return levels;
    };
    std::vector<double> recordedLevels = envelope(recording);
    std::vector<double> songLevels = envelope(song);
    long songBlocks = std::min<long>(static_cast<long>(songLevels.size()), 800); // 8 s
    long coarseBlocks = 0;
    double bestLevel = -1.0;
    for (long shift = 0; shift + songBlocks <= static_cast<long>(recordedLevels.size()); ++shift) {
        double dot = 0, rr = 0, ss = 0;
        for (long b = 0; b < songBlocks; ++b) {
            dot += recordedLevels[shift + b] * songLevels[b];
            rr += recordedLevels[shift + b] * recordedLevels[shift + b];
            ss += songLevels[b] * songLevels[b];
        }
        double score = rr > 0 && ss > 0 ? dot / std::sqrt(rr * ss) : -1.0;
        if (score > bestLevel) {
            bestLevel = score;
            coarseBlocks = shift;
        }
    }
    long coarse = coarseBlocks * block; // recording frame = song frame + lag
    const long window = 8192;
    long windowStart = coarse + std::max(songStart, 0L) + rate / 2;
    long lag = coarse;
    double best = -2.0;
    for (long d = -2 * block; d <= 2 * block; ++d) {
        long offset = coarse + d;
        if (windowStart - offset < 0 || windowStart + window - offset > songFrames ||
            windowStart + window > recordedFrames)
            continue;
        double dot = 0, rr = 0, ss = 0;
        for (long i = windowStart; i < windowStart + window; ++i) {
            double r = recording[2 * i], s = song[2 * (i - offset)];
            dot += r * s;
            rr += r * r;
            ss += s * s;
        }
        double score = rr > 0 && ss > 0 ? dot / std::sqrt(rr * ss) : -1.0;
        if (score > best) {
            best = score;
            lag = offset;
        }
    }

    long begin = std::max(lag, 0L);
    long end = recordedFrames;
    while (end > begin && std::fabs(recording[2 * (end - 1)]) <= loud &&
           std::fabs(recording[2 * (end - 1) + 1]) <= loud)
        --end;
    if (end - begin < rate)
        return measure;

    // Pieces of 50 ms, each at its own best lag near the last one: a server that drops or
    // repeats a few frames shows as a slip, not as a song that no longer matches.
    auto score = [&](long from, long to, long offset, double& dot, double& rr, double& ss) {
        dot = rr = ss = 0;
        for (long i = from; i < to; ++i)
            for (int c = 0; c < 2; ++c) {
                double r = recording[2 * i + c], s = song[2 * (i - offset) + c];
                dot += r * s;
                rr += r * r;
                ss += s * s;
            }
        return rr > 0 && ss > 0 ? dot / std::sqrt(rr * ss) : -1.0;
    };
    const long piece = rate / 20;
    double dotSum = 0, rrSum = 0, ssSum = 0;
    long silentFrames = 0, run = 0, longest = 0;
    auto endRun = [&] {
        if (run >= shortestGap) {
            ++measure.gaps;
            silentFrames += run;
            longest = std::max(longest, run);
        }
        run = 0;
    };
    long compared = 0;
    for (long from = begin; from < end; from += piece) {
        long to = std::min(from + piece, end);
        for (long reach : {rate / 1000, rate / 20}) {
            double bestScore = -2.0;
            long bestLag = lag;
            for (long offset = lag - reach; offset <= lag + reach; ++offset) {
                if (from - offset < 0 || to - offset > songFrames)
                    continue;
                double dot, rr, ss;
                double value = score(from, to, offset, dot, rr, ss);
                if (value > bestScore) {
                    bestScore = value;
                    bestLag = offset;
                }
            }
            if (bestScore > -1.0) {
                // A resampling server's delay wanders by a frame or so; that is not a slip.
                if (std::labs(bestLag - lag) > 2)
                    ++measure.slips;
                lag = bestLag;
            }
            if (bestScore > 0.9)
                break;
        }
        if (from - lag < 0 || to - lag > songFrames)
            break;
        double dot, rr, ss;
        score(from, to, lag, dot, rr, ss);
        dotSum += dot;
        rrSum += rr;
        ssSum += ss;
        compared += to - from;
        for (long i = from; i < to; ++i) {
            const float* r = &recording[2 * i];
            const float* s = &song[2 * (i - lag)];
            bool recordedSilent = std::fabs(r[0]) < silent && std::fabs(r[1]) < silent;
            bool songSilent = std::fabs(s[0]) < silent && std::fabs(s[1]) < silent;
            if (recordedSilent && !songSilent)
                ++run;
            else if (!recordedSilent)
                endRun();
        }
    }
    endRun();
    if (compared < rate)
        return measure;
    measure.aligned = true;
    measure.startSeconds = static_cast<double>(begin) / rate;
    measure.comparedSeconds = static_cast<double>(compared) / rate;
    measure.correlation = rrSum > 0 && ssSum > 0 ? dotSum / std::sqrt(rrSum * ssSum) : 0.0;
    measure.longestGapSeconds = static_cast<double>(longest) / rate;
    measure.silentFraction = static_cast<double>(silentFrames) / static_cast<double>(compared);
    return measure;
}

std::string SongPlayback::Measure::describe() const {
    std::ostringstream text;
    text.precision(5);
    text << "music from " << startSeconds << " s, compared " << comparedSeconds
         << " s, correlation " << correlation << ", " << gaps << " gaps, longest "
         << longestGapSeconds * 1000 << " ms, silence " << silentFraction * 100 << " %, " << slips
         << " slips";
    return text.str();
}
