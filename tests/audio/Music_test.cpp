#include "audio/Music.h"

#include "AllocationCounter.h"
#include "OddFiles.h"
#include "TempDir.h"
#include "audio/MusicListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::string fixture(const std::string& name) {
    return std::string(QW_SOURCE_DIR) + "/tests/fixtures/audio/" + name;
}

// A data folder holding sounds/music.ogg and sounds/times.txt (either may be left out), which
// Music finds through QUORLINSWAR_DATA.
class SongFolder {
  public:
    SongFolder(const std::optional<std::string>& song, const std::optional<std::string>& cueText)
        : data("QUORLINSWAR_DATA", dir.path().c_str()) {
        dir.makeDir("sounds");
        if (song)
            dir.write("sounds/music.ogg", *song);
        if (cueText)
            dir.write("sounds/times.txt", *cueText);
    }
    std::string songPath() const { return dir.file("sounds/music.ogg"); }

  private:
    TempDir dir;
    ScopedEnv data;
};

std::string fixtureBytes(const std::string& name) {
    std::string bytes = readFile(fixture(name));
    EXPECT_FALSE(bytes.empty()) << "missing fixture " << name
                                << "; run tools/audio/make-test-sounds.sh";
    return bytes;
}

// The first logical stream of a file, decoded straight through: what the player must play.
struct Decoded {
    std::vector<float> left;
    std::vector<float> right;
};

Decoded decodeFirstStream(const std::string& path) {
    Decoded decoded;
    FILE* file = std::fopen(path.c_str(), "rb");
    OggVorbis_File vorbis;
    if (!file || ov_open(file, &vorbis, nullptr, 0) < 0) {
        ADD_FAILURE() << "cannot decode " << path;
        if (file)
            std::fclose(file);
        return decoded;
    }
    int channels = ov_info(&vorbis, 0)->channels;
    while (true) {
        float** pcm = nullptr;
        int stream = 0;
        long frames = ov_read_float(&vorbis, &pcm, 4096, &stream);
        if (frames <= 0 || stream > 0)
            break;
        decoded.left.insert(decoded.left.end(), pcm[0], pcm[0] + frames);
        decoded.right.insert(decoded.right.end(), pcm[channels - 1], pcm[channels - 1] + frames);
    }
    ov_clear(&vorbis);
    return decoded;
}

// Notes each reaction with the block it came in, without allocating.
class RecordingListener : public MusicListener {
  public:
    struct Event {
        int block;
        Cue reaction;
        bool operator==(const Event& other) const {
            return block == other.block && reaction == other.reaction;
        }
    };

    void cue(Cue cue) override { note(cue); }

    std::vector<Event> events() const { return std::vector<Event>(log, log + count); }

    int block = 0;

  private:
    void note(Cue reaction) {
        if (count < 64)
            log[count++] = {block, reaction};
    }
    Event log[64];
    int count = 0;
};

std::ostream& operator<<(std::ostream& out, const RecordingListener::Event& event) {
    return out << "{block " << event.block << ", " << cueName(event.reaction) << "}";
}

// Plays like the audio thread, but only once the decoder has caught up: the test plays far faster
// than real time and would otherwise outrun it.
class Player {
  public:
    explicit Player(Music& music) : music(music) {}

    // Plays one block over `base` (the caller's zeroed buffer, or a constant) and returns it.
    const std::vector<float>& play(int frames, float base = 0.0f) {
        waitForDecoder();
        block.assign(2 * static_cast<size_t>(frames), base);
        music.audioBlock(block.data(), frames);
        music.hear();
        ++blocksPlayed;
        return block;
    }

    void waitForDecoder() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!music.allBuffersFilled()) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the decoder never caught up";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The 430 silent blocks of 512 frames and the 431st, whose frames from 340 on carry music.
    void playStartDelay() {
        for (int i = 0; i < 431; ++i)
            play(512);
    }

    int blocksPlayed = 0;

  private:
    Music& music;
    std::vector<float> block;
};

// Compares the interleaved frames [from, to) of a block with the reference from `position`,
// reporting only the first difference.
void expectMusic(const std::vector<float>& block, int from, int to, const Decoded& reference,
                 size_t position, float base = 0.0f) {
    for (int i = from; i < to; ++i, ++position) {
        ASSERT_LT(position, reference.left.size());
        ASSERT_EQ(block[2 * i], base + reference.left[position]) << "frame " << i;
        ASSERT_EQ(block[2 * i + 1], base + reference.right[position]) << "frame " << i;
    }
}

std::unique_ptr<Music> openMusic(MusicListener* listener, std::string* printed = nullptr) {
    testing::internal::CaptureStdout();
    auto music = std::make_unique<Music>(listener);
    std::string output = testing::internal::GetCapturedStdout();
    if (printed)
        *printed = output;
    return music;
}

} // namespace

TEST(Music, StartsAfterFiveSecondsOfSilenceWith512FrameBlocks) {
    SongFolder folder(fixtureBytes("tone.ogg"), std::nullopt);
    Decoded reference = decodeFirstStream(fixture("tone.ogg"));
    std::string printed;
    std::unique_ptr<Music> music = openMusic(nullptr, &printed);
    EXPECT_EQ(printed, "vorbisfile: Loaded file: " + folder.songPath() + "\n");
    ASSERT_TRUE(music->hasSong());

    Player player(*music);
    for (int i = 1; i <= 430; ++i) {
        const std::vector<float>& block = player.play(512);
        for (size_t j = 0; j < block.size(); ++j)
            ASSERT_EQ(block[j], 0.0f) << "block " << i;
    }
    EXPECT_EQ(music->getAmpEnv(), 0.0f);

    // The music starts 340 frames into block 431, five seconds after the clock's start, at song
    // position 0.75 s (frame 33075).
    const std::vector<float>& start = player.play(512);
    for (int i = 0; i < 340; ++i) {
        ASSERT_EQ(start[2 * i], 0.0f) << i;
        ASSERT_EQ(start[2 * i + 1], 0.0f) << i;
    }
    expectMusic(start, 340, 512, reference, 33075);
    EXPECT_EQ(music->getSongFrames(), 33075 + 431 * 512);
    EXPECT_GT(music->getAmpEnv(), 0.0f);

    // Music is added to what the block holds; the next block goes straight on.
    expectMusic(player.play(512, 0.125f), 0, 512, reference, 33075 + 172, 0.125f);
}

TEST(Music, LoopsToTheSongStartWhenTheFirstStreamEnds) {
    // chained.ogg holds a 52920-frame stream followed by a second one that must never be heard.
    SongFolder folder(fixtureBytes("chained.ogg"), std::nullopt);
    Decoded reference = decodeFirstStream(fixture("chained.ogg"));
    ASSERT_EQ(reference.left.size(), 52920u);
    std::unique_ptr<Music> music = openMusic(nullptr);
    Player player(*music);
    player.playStartDelay();

    // Block sizes of every kind, up to almost two buffers, across two and a half loops; music
    // frame k must be song frame (33075 + k) modulo the stream's length.
    const int sizes[] = {1000, 37, 4096, 11025, 20000, 512, 1, 22050, 333};
    size_t heard = 172; // already heard in block 431
    for (int round = 0; heard < 52920 * 5 / 2; ++round) {
        int frames = sizes[round % (sizeof sizes / sizeof sizes[0])];
        const std::vector<float>& block = player.play(frames);
        for (int i = 0; i < frames; ++i, ++heard) {
            size_t position = (33075 + heard) % 52920;
            ASSERT_EQ(block[2 * i], reference.left[position]) << "music frame " << heard;
            ASSERT_EQ(block[2 * i + 1], reference.right[position]) << "music frame " << heard;
        }
    }
}

TEST(Music, PlaysAMonoSongOnBothSides) {
    SongFolder folder(fixtureBytes("mono.ogg"), std::nullopt);
    Decoded reference = decodeFirstStream(fixture("mono.ogg"));
    std::unique_ptr<Music> music = openMusic(nullptr);
    Player player(*music);
    player.playStartDelay();
    size_t position = 33075 + 172;
    for (int i = 0; i < 40; ++i, position += 1024) {
        const std::vector<float>& block = player.play(1024);
        ASSERT_LE(position + 1024, reference.left.size());
        for (int j = 0; j < 1024; ++j) {
            ASSERT_EQ(block[2 * j], reference.left[position + j]) << position + j;
            ASSERT_EQ(block[2 * j + 1], reference.left[position + j]) << position + j;
        }
    }
}

TEST(Music, ABufferTheDecoderHasNotGivenBackPlaysAsSilence) {
    SongFolder folder(fixtureBytes("tone.ogg"), std::nullopt);
    Decoded reference = decodeFirstStream(fixture("tone.ogg"));
    std::unique_ptr<Music> music = openMusic(nullptr);
    Player player(*music);
    player.playStartDelay(); // 172 frames into buffer 0

    // Three buffers in one block: the rest of buffer 0, buffers 1 and 2, then buffer 0 again,
    // given back 10853 frames ago and not refilled yet. Its 172 frames are silent, not stale.
    const int rest = Music::BUFFER_FRAMES - 172;
    const int frames = Music::NUM_BUFFERS * Music::BUFFER_FRAMES;
    const std::vector<float>& behind = player.play(frames);
    expectMusic(behind, 0, rest + 2 * Music::BUFFER_FRAMES, reference, 33075 + 172);
    for (int i = rest + 2 * Music::BUFFER_FRAMES; i < frames; ++i) {
        ASSERT_EQ(behind[2 * i], 0.0f) << "frame " << i;
        ASSERT_EQ(behind[2 * i + 1], 0.0f) << "frame " << i;
    }

    // Once the decoder has caught up the song goes on where the clock is: the silent frames are
    // lost, not played late.
    expectMusic(player.play(512), 0, 512, reference, 33075 + 3 * Music::BUFFER_FRAMES + 172);
}

TEST(Music, EnvelopeFollowsTheLeftPeaksThenFallsToZero) {
    // tone.ogg: 440 Hz at 0.3 on the left and 660 Hz at 0.8 on the right for 2 s, then silence.
    SongFolder folder(fixtureBytes("tone.ogg"), std::nullopt);
    std::unique_ptr<Music> music = openMusic(nullptr);
    Player player(*music);
    player.playStartDelay();
    const int frames = 441;
    size_t position = 33075 + 172; // song position of the next frame played
    auto playUntil = [&](size_t end) {
        while (position < end) {
            player.play(frames);
            position += frames;
        }
    };

    playUntil(83790); // 1.9 s: well inside the tone
    float peak = music->getAmpEnv();
    EXPECT_GT(peak, 0.28f);
    EXPECT_LT(peak, 0.33f) << "the right channel's 0.8 must not count";

    playUntil(92610); // 2.1 s: the tone's last echoes have gone
    float before = music->getAmpEnv();
    ASSERT_GT(before, 0.0f);
    for (int i = 0; i < 100; ++i, position += frames) {
        const std::vector<float>& block = player.play(frames);
        for (int j = 0; j < frames; ++j)
            ASSERT_EQ(block[2 * j], 0.0f) << "the fixture is meant to be silent here";
    }
    // One second of silence leaves about 1.2 % (0.9999 to the 44100th power).
    EXPECT_NEAR(music->getAmpEnv() / before, std::pow(0.9999, 44100), 0.0003);

    playUntil(position + 44100);
    EXPECT_EQ(music->getAmpEnv(), 0.0f);
}

TEST(Music, CuesFireOnceEachInTimeOrder) {
    RecordingListener listener;
    SongFolder folder(fixtureBytes("tone.ogg"), std::string("6.0\nDrums\n"
                                                            "3.0\nSlide\n"
                                                            "6.0\nVocals\n"
                                                            "6.5\nTeaBreak\n"
                                                            "6.5\nEnd\n"
                                                            "7\nVocals\n"
                                                            "7.25\ndrums\n"
                                                            "7.4\nIntro\n"
                                                            "7.5\nEnd\n"
                                                            "100\nSlide\n"));
    std::unique_ptr<Music> music = openMusic(&listener);
    Player player(*music);
    for (int i = 1; i <= 700; ++i) {
        listener.block = i;
        player.play(512);
    }
    // The clock adds 512/44100 s per block from 0.75: 3.0 is long past when the music starts in
    // block 431, 6.0 is passed in block 453, 6.5 in 496, 7 in 539 and 7.5 in 582.
    std::vector<RecordingListener::Event> expected = {{431, Cue::Present},
                                                      {453, Cue::Future},
                                                      {496, Cue::TeaBreak},
                                                      {539, Cue::Present},
                                                      {582, Cue::End}};
    EXPECT_EQ(listener.events(), expected);
}

TEST(Music, ReadsCueFiles) {
    struct Case {
        const char* what;
        std::string text;
        std::map<float, std::string> cues;
    } cases[] = {
        {"first of equal times wins",
         "6.0\nDrums\n3.0\nSlide\n6.0\nVocals\n",
         {{3.0f, "Slide"}, {6.0f, "Drums"}}},
        {"white space and trailing words",
         "  12.5 seconds in\nTeaBreak\n\t90\nEnd",
         {{12.5f, "TeaBreak"}, {90.0f, "End"}}},
        {"record without a number skipped", "intro\nSlide\n4\nDrums\n", {{4.0f, "Drums"}}},
        {"CR LF line ends", "3.0\r\nSlide\r\n6\r\nDrums\r\n", {{3.0f, "Slide"}, {6.0f, "Drums"}}},
        {"name kept as written", "1\n  Vocals \n2\n\n", {{1.0f, "  Vocals "}, {2.0f, ""}}},
        {"signs", "+2\nSlide\n-1\nEnd\n", {{-1.0f, "End"}, {2.0f, "Slide"}}},
        {"not finite", "nan\nSlide\ninf\nDrums\n1e2\nEnd\n", {{100.0f, "End"}}},
        {"time without a name", "1\nSlide\n5\n", {{1.0f, "Slide"}}},
        {"long time line cut",
         "2" + std::string(3000, ' ') + "tail\nSlide\n3\nDrums\n",
         {{2.0f, "Slide"}, {3.0f, "Drums"}}},
        {"long name cut",
         "2\n" + std::string(1500, 'N') + "\n3\nDrums\n",
         {{2.0f, std::string(1023, 'N')}, {3.0f, "Drums"}}},
        {"empty", "", {}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::string path = dir.write("times.txt", c.text);
        EXPECT_EQ(Music::readCues(path), c.cues) << c.what;
    }
    EXPECT_TRUE(Music::readCues(dir.file("missing.txt")).empty());
}

TEST(Music, StaysSilentWithoutCuesWhenTheSongCannotBeOpened) {
    std::string tone = fixtureBytes("tone.ogg");
    struct Case {
        const char* what;
        std::optional<std::string> song;
        const char* message;
    } cases[] = {
        {"missing", std::nullopt, "vorbisfile: fopen could not open file: "},
        {"empty", std::string(), "vorbisfile: Could not open file: "},
        {"not Ogg", std::string(5000, 'Q'), "vorbisfile: Could not open file: "},
        {"headers cut short", tone.substr(0, 300), "vorbisfile: Could not open file: "},
    };
    for (const Case& c : cases) {
        RecordingListener listener;
        SongFolder folder(c.song, std::string("0\nEnd\n1\nSlide\n"));
        std::string printed;
        std::unique_ptr<Music> music = openMusic(&listener, &printed);
        EXPECT_EQ(printed, c.message + folder.songPath() + "\n") << c.what;
        EXPECT_FALSE(music->hasSong()) << c.what;
        EXPECT_EQ(music->getCues().size(), 2u) << c.what;

        std::vector<float> block(1024);
        for (int i = 0; i < 600; ++i)
            music->audioBlock(block.data(), 512);
        for (float sample : block)
            ASSERT_EQ(sample, 0.0f) << c.what;
        EXPECT_EQ(music->getAmpEnv(), 0.0f) << c.what;
        EXPECT_EQ(music->getSongTime(), 0.75f) << c.what;
        EXPECT_TRUE(listener.events().empty()) << c.what;
    }
}

// The song with the granule position (the frame count so far) of its last page replaced, and
// that page's checksum made right again, so the decoder believes it.
std::string withLastGranule(std::string song, unsigned long long granule) {
    size_t page = song.rfind("OggS");
    for (int i = 0; i < 8; ++i)
        song[page + 6 + i] = static_cast<char>((granule >> (8 * i)) & 0xff);
    size_t segments = static_cast<unsigned char>(song[page + 26]);
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments; ++i)
        length += static_cast<unsigned char>(song[page + 27 + i]);
    for (int i = 22; i < 26; ++i)
        song[page + i] = 0;
    unsigned crc = 0;
    for (size_t i = page; i < page + length; ++i) {
        crc ^= static_cast<unsigned>(static_cast<unsigned char>(song[i])) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i)
        song[page + 22 + i] = static_cast<char>((crc >> (8 * i)) & 0xff);
    return song;
}

TEST(Music, RefusesASongThatIsNoFileOrClaimsAnAbsurdLength) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        std::string message;
    } cases[] = {
        {"fifo", [](const std::string& path) { OddFiles::fifo(path); }, " (not a regular file)"},
        {"device", [](const std::string& path) { OddFiles::linkTo("/dev/zero", path); },
         " (not a regular file)"},
        {"4 GB",
         [](const std::string& path) {
             std::ofstream(path) << readFile(fixture("tone.ogg"));
             std::filesystem::resize_file(path, 4ull << 30);
         },
         " (larger than 512 MB)"},
        // 2^40 frames: nearly 7000 hours, and past what a 32-bit read position can count.
        {"absurd length",
         [](const std::string& path) {
             std::ofstream(path) << withLastGranule(readFile(fixture("tone.ogg")), 1ull << 40);
         },
         " (it claims to last 6925 hours)"},
    };
    for (const Case& c : cases) {
        RecordingListener listener;
        SongFolder folder(std::nullopt, std::string("0\nEnd\n"));
        c.make(folder.songPath());
        std::string printed;
        std::unique_ptr<Music> music = openMusic(&listener, &printed);
        EXPECT_EQ(printed,
                  "vorbisfile: Could not open file: " + folder.songPath() + c.message + "\n")
            << c.what;
        EXPECT_FALSE(music->hasSong()) << c.what;
    }
}

TEST(Music, CueFilesThatAreNoFilesGiveNoCuesAndOneLine) {
    TempDir dir;
    for (const OddFiles::Case& odd :
         OddFiles::oneOfEach(dir.path(), "times", "larger than 4 MB", "6.0\nEnd\n")) {
        const std::string& path = odd.path;
        const std::string& reason = odd.reason;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(Music::readCues(path).empty()) << path;
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Music: Skipped " + path + ": " + reason + ".\n");
    }
}

TEST(Music, MixesWithoutTouchingTheHeap) {
    RecordingListener listener;
    SongFolder folder(fixtureBytes("tone.ogg"),
                      std::string("3\nSlide\n6\nDrums\n6.2\nTeaBreak\n6.4\nVocals\n7\nEnd\n"));
    std::unique_ptr<Music> music = openMusic(&listener);
    Player player(*music);
    std::vector<float> block(2 * 4096);
    const int sizes[] = {512, 4096, 1, 777, 3000};
    long heapOperations = 0;
    // Through the start delay, the first music, several buffer changes and every cue.
    for (int i = 0; music->getSongTime() < 12.0f; ++i) {
        int frames = sizes[i % 5];
        player.waitForDecoder();
        std::fill(block.begin(), block.end(), 0.0f);
        AllocationCounter counter;
        music->audioBlock(block.data(), frames);
        music->hear();
        heapOperations += counter.count();
    }
    EXPECT_EQ(heapOperations, 0);
    EXPECT_EQ(listener.events().size(), 5u);
}
