// The replay reader: a good file read whole, and every kind of bad file refused with one line
// that names the file and the line.
#include "app/ReplayReader.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace {

const std::string header = "QuorlinsWar replay 1\nseed -42\ndata 0123456789abcdef\n";
const std::string body = "k 0 + 275\n"
                         "e 12 512\n"
                         "c 30 Present\n"
                         "d 30 2 0000beef ffffffff\n"
                         "k 31 - 275\n"
                         "c 31 TeaBreak\n"
                         "q 40 1 12345678\n";

struct Read {
    bool ok;
    Replay replay;
    std::string error;
};

Read parse(const std::string& text) {
    Read r;
    r.ok = ReplayReader::parse(text, "game.qwr", r.replay, r.error);
    return r;
}

} // namespace

TEST(ReplayReader, ReadsEveryRecordOfAGoodFile) {
    Read r = parse(header + body);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.replay.seed, -42);
    EXPECT_EQ(r.replay.fingerprint, "0123456789abcdef");
    ASSERT_EQ(r.replay.keys.size(), 2u);
    EXPECT_EQ(r.replay.keys[0].frame, 0);
    EXPECT_EQ(r.replay.keys[0].sym, 275);
    EXPECT_TRUE(r.replay.keys[0].down);
    EXPECT_FALSE(r.replay.keys[1].down);
    ASSERT_EQ(r.replay.cues.size(), 2u);
    EXPECT_EQ(r.replay.cues[1].cue, Cue::TeaBreak);
    EXPECT_EQ(r.replay.cues[1].frame, 31);
    ASSERT_EQ(r.replay.envelopes.size(), 1u);
    EXPECT_EQ(r.replay.envelopes[0].units, 512);
    ASSERT_EQ(r.replay.digests.size(), 1u);
    EXPECT_EQ(r.replay.digests[0].frame, 30);
    EXPECT_EQ(r.replay.digests[0].hashes, (std::vector<uint32_t>{0xbeef, 0xffffffff}));
    EXPECT_EQ(r.replay.lastFrame, 40);
    EXPECT_EQ(r.replay.finalHashes, std::vector<uint32_t>{0x12345678});

    // Line ends from an editor that writes CR LF read alike.
    std::string crlf;
    for (char c : header + body)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Read again = parse(crlf);
    EXPECT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.replay.cues[1].cue, Cue::TeaBreak);
}

TEST(ReplayReader, RefusesBadFilesWithOneLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string error; // the whole line
    };
    const std::string k = header + "k 5 + 275\n";
    const Case cases[] = {
        {"empty", "", "Replay: game.qwr: the file ends before its header."},
        {"another program's file", "P6\n640 400\n255\n",
         "Replay: game.qwr line 1: not a replay of this game."},
        {"a later version", "QuorlinsWar replay 2\nseed 1\n",
         "Replay: game.qwr line 1: version 2; this game plays version 1."},
        {"no seed", "QuorlinsWar replay 1\ndata 0123456789abcdef\n",
         "Replay: game.qwr line 2: the seed must follow."},
        {"a seed past 32 bits", "QuorlinsWar replay 1\nseed 2147483648\n",
         "Replay: game.qwr line 2: the seed \"2147483648\" is not a 32-bit number."},
        {"a short fingerprint", "QuorlinsWar replay 1\nseed 1\ndata 0123\n",
         "Replay: game.qwr line 3: the data fingerprint must follow (16 hexadecimal digits)."},
        {"cut short before its first digest", header + body.substr(0, body.find("d ")),
         "Replay: game.qwr line 6: the file ends before the game's first digest (cut short)."},
        {"a digest at frame 0", header + "d 0 1 00000001\nq 5 1 00000000\n",
         "Replay: game.qwr line 4: a digest at frame 0 (the first is taken after a frame is "
         "drawn)."},
        {"a huge frame", header + "k 99999999999999999999 + 275\n",
         "Replay: game.qwr line 4: frame \"99999999999999999999\" is not a number from 0 to "
         "10000000."},
        {"a frame past the limit", header + "e 10000001 3\n",
         "Replay: game.qwr line 4: frame \"10000001\" is not a number from 0 to 10000000."},
        {"a negative frame", header + "e -1 3\n",
         "Replay: game.qwr line 4: frame \"-1\" is not a number from 0 to 10000000."},
        {"frames out of order", k + "k 4 - 275\n",
         "Replay: game.qwr line 5: frame 4 comes after frame 5."},
        {"an unknown key", header + "k 5 + 9999\n",
         "Replay: game.qwr line 4: unknown key \"9999\"."},
        {"key 0", header + "k 5 + 0\n", "Replay: game.qwr line 4: unknown key \"0\"."},
        {"a key neither down nor up", header + "k 5 * 275\n",
         "Replay: game.qwr line 4: a key is \"k FRAME + CODE\" or \"k FRAME - CODE\"."},
        {"an unknown cue", header + "c 5 Drums\n",
         "Replay: game.qwr line 4: unknown cue \"Drums\"."},
        {"a huge envelope", header + "e 5 99999999\n",
         "Replay: game.qwr line 4: an envelope is a whole number of 1024ths up to 64."},
        {"a digest that lies about its length", header + "d 30 3 00000001 00000002\n",
         "Replay: game.qwr line 4: a digest of 3 entries holds 2."},
        {"a huge digest", header + "d 30 4000000000\n",
         "Replay: game.qwr line 4: a digest begins with its number of entries (1 to 1000)."},
        {"a digest entry that is no hash", header + "d 30 1 0000000g\n",
         "Replay: game.qwr line 4: digest entry \"0000000g\" is not 8 hexadecimal digits."},
        {"an unknown record", header + "x 5\n", "Replay: game.qwr line 4: unknown record \"x\"."},
        {"two spaces", header + "k 5  + 275\n",
         "Replay: game.qwr line 4: a key is \"k FRAME + CODE\" or \"k FRAME - CODE\"."},
        {"a blank line", header + "\n", "Replay: game.qwr line 4: not a record."},
        {"records after the end", header + "q 5 1 00000000\nk 5 + 275\n",
         "Replay: game.qwr line 5: records after the end of the game."},
        {"a NUL byte",
         header + std::string("k 5 + 2\0"
                              "75\n",
                              12),
         "Replay: game.qwr line 4: a line holds a NUL byte."},
        {"a line past the limit", header + "c 5 " + std::string(20000, 'A') + "\n",
         "Replay: game.qwr line 4: a line longer than 16384 characters."},
    };
    for (const Case& c : cases) {
        Read r = parse(c.text);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
    }
}

// A game that crashed or lost its display leaves its lines up to the last digest, and maybe a
// part of the next line: it plays back up to that digest, and knows it ends there.
TEST(ReplayReader, ReadsARecordingCutShortUpToItsLastDigest) {
    const std::string upToEnd = header + body.substr(0, body.rfind("q "));
    for (const std::string& text :
         {upToEnd, upToEnd + "k 41 + 2", upToEnd + "d 60 2 0000be", upToEnd + "q 40 1 1234"}) {
        Read r = parse(text);
        ASSERT_TRUE(r.ok) << r.error << "\n" << text;
        EXPECT_TRUE(r.replay.cutShort);
        EXPECT_EQ(r.replay.lastFrame, 30) << "the last digest's frame";
        ASSERT_EQ(r.replay.digests.size(), 1u);
        EXPECT_TRUE(r.replay.finalHashes.empty());
        // What came after the digest is a part of a frame nothing checks.
        EXPECT_EQ(r.replay.keys.size(), 1u);
        EXPECT_EQ(r.replay.cues.size(), 1u);
    }
    EXPECT_FALSE(parse(header + body).replay.cutShort);
    // Only the last line may stop short, and a whole line that is wrong is still refused.
    Read broken = parse(upToEnd + "k 41 * 275\n");
    EXPECT_FALSE(broken.ok);
    EXPECT_EQ(broken.error, "Replay: game.qwr line 10: a key is \"k FRAME + CODE\" or \"k FRAME - "
                            "CODE\".");
}

TEST(ReplayReader, RefusesMissingAndHugeFilesWithoutReadingThem) {
    TempDir dir;
    Replay replay;
    std::string error;
    EXPECT_FALSE(ReplayReader::read(dir.file("none.qwr"), replay, error));
    EXPECT_EQ(error,
              "Replay: could not read " + dir.file("none.qwr") + ": No such file or directory.");

    EXPECT_FALSE(ReplayReader::read(dir.path(), replay, error));
    EXPECT_EQ(error, "Replay: " + dir.path() + " is not a file.");

    // One line of a gigabyte (a sparse file: no disk is used for it).
    std::string huge = dir.file("huge.qwr");
    int fd = open(huge.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 1024ll * 1024 * 1024), 0);
    close(fd);
    EXPECT_FALSE(ReplayReader::read(huge, replay, error));
    EXPECT_EQ(error, "Replay: " + huge + " is too large for a replay (1024 MB; at most 64 MB).");

    std::string good = dir.write("good.qwr", header + body);
    EXPECT_TRUE(ReplayReader::read(good, replay, error)) << error;
    EXPECT_EQ(replay.lastFrame, 40);
}
