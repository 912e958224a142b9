// The real game started against a data folder, settings folder or machine with one thing broken
// or missing. Each case either plays (it is then quit with SIGTERM after a few seconds of drawn
// frames and must end with status 0), plays its story to the end by itself (a short cue file),
// or stops at once with a non-zero status and one line saying what is wrong. Never a crash, a
// hang or a sanitizer report.
#include "ChildProcess.h"
#include "DataFolder.h"
#include "GameWindow.h"
#include "OddFiles.h"
#include "TempDir.h"
#include "XServer.h"

#include "../drawing/PngBytes.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <portaudio.h>
#include <string>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum class Outcome { Runs, EndsByItself, Fails };

// One start of the game: its data copy, home folder, command line and what it must show. Each
// start has an X server of its own.
struct Start {
    DataFolder data{true};
    TempDir home;
    TempDir scratch;
    std::vector<std::string> options = {"-win", "-w", "640", "-h", "400", "-ns"};
    std::map<std::string, std::string> environment;
    bool needsDisplay = true;
    std::string failure;             // Fails: how the last line of the output begins
    std::vector<std::string> prints; // lines (their beginnings) the output must hold
    int width = 0;                   // the window's size, when the case is about it
    int height = 0;
    double minSeconds = 0; // Runs: keeps running at least this long after starting
    std::string skip;      // why the case cannot be told apart on this machine
    std::string shell;     // when set, the game is started by this shell command instead
    std::function<void(const Start&)> after; // checks once the game has ended
    std::vector<std::shared_ptr<void>> keep; // what must outlive the start (a mount, a socket)

    std::string dataPath(const std::string& name) const { return data.path() + "/" + name; }
};

struct Case {
    const char* name;
    Outcome outcome;
    std::function<void(Start&)> prepare;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Short enough for a test: the song's 5-second silent opening, then the end.
const char* quickEnd = "6.0\nEnd\n";

std::vector<fs::path> filesIn(const std::string& folder, const std::string& extension = "") {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (extension.empty() || entry.path().extension() == extension)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

void writeFile(const fs::path& path, const std::string& contents) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

void emptyFolder(const std::string& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
}

void keepFirst(const std::string& folder, size_t count) {
    std::vector<fs::path> files = filesIn(folder);
    for (size_t i = count; i < files.size(); ++i)
        fs::remove(files[i]);
}

std::string toCrlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

void crlfEverywhere(const std::string& folder, const std::string& extension) {
    for (const fs::path& file : filesIn(folder, extension))
        writeFile(file, toCrlf(readFile(file.string())));
}

std::string longLine(const std::string& start, char fill = 'x') {
    return start + std::string(5000 - start.size(), fill);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

// Every spoken line stretched to 5000 characters (keys kept, so the lines are still found),
// and one more pair whose key and text are both 5000 characters long.
void longDialogue(const std::string& folder) {
    for (const fs::path& file : filesIn(folder)) {
        std::vector<std::string> lines = splitLines(readFile(file.string()));
        std::string out;
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string line = lines[i];
            if (i % 2 == 1)
                while (line.size() < 5000)
                    line += " " + lines[i];
            out += line.substr(0, i % 2 == 1 ? 5000 : line.size()) + "\n";
        }
        out += longLine("", 'K') + "\n" + longLine("", 'T') + "\n";
        writeFile(file, out);
    }
}

void eachItemPicture(const Start& start, const std::function<std::string(const fs::path&)>& make) {
    for (const fs::path& picture : filesIn(start.dataPath("items"), ".png"))
        writeFile(picture, make(picture));
}

std::string paletteImage() {
    std::vector<unsigned char> indices(40 * 40);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<unsigned char>(i % 2);
    return PngBytes::encode(40, 40, PngBytes::Palette, indices, {200, 40, 40, 40, 40, 200});
}

std::string settingsFile(const Start& start) {
    return start.home.path() + "/.config/Hollowmere/Hollowmere.conf";
}

// A fontconfig configuration that names no font folder at all.
std::string emptyFontConfig(const Start& start) {
    return start.scratch.write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                             "<cachedir>" +
                                                 start.scratch.path() +
                                                 "/fontcache</cachedir>\n</fontconfig>\n");
}

bool systemHasFontFile(const std::string& name) {
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
             it.increment(error))
            if (it->path().filename() == name)
                return true;
    }
    return false;
}

bool machineHasSoundCard() {
    std::error_code error;
    for (fs::directory_iterator it("/dev/snd", error), end; !error && it != end;
         it.increment(error))
        if (it->path().filename().string().rfind("pcm", 0) == 0)
            return true;
    return false;
}

std::string alsaConfigWithoutDevice(const Start& start) {
    return start.scratch.write("alsa.conf", "pcm.!default {\n  type hw\n  card 99\n}\n");
}

// Sound on, with no device to reach: no JACK server by that name, and an ALSA configuration
// whose only device is a card that is not there. A sound card in the machine still shows
// through ALSA's own listing and then plays; the story ends by itself either way.
void noAudioDevice(Start& start, const std::string& api) {
    start.options = {"-win", "-w", "640", "-h", "400", "-aa", api};
    start.environment["JACK_DEFAULT_SERVER"] = "quorlin-nobody-" + std::to_string(getpid());
    start.environment["ALSA_CONFIG_PATH"] = alsaConfigWithoutDevice(start);
    start.data.setCues(quickEnd);
    if (!machineHasSoundCard())
        start.prints.push_back("PortAudioDevice Error: Could not open stream.");
}

// Each file of the folder replaced by what `make` puts at its path (a FIFO, a link, ...).
void replaceEach(const std::string& folder, const std::string& extension,
                 const std::function<void(const std::string&)>& make) {
    for (const fs::path& file : filesIn(folder, extension)) {
        fs::remove(file);
        make(file.string());
    }
}

void makeFifo(const std::string& path) {
    OddFiles::fifo(path);
}

std::function<void(const std::string&)> linkTo(const std::string& target) {
    return [target](const std::string& path) { OddFiles::linkTo(target, path); };
}

// A file of that many bytes that takes no room: a hole after its real contents.
std::function<void(const std::string&)> sparse(unsigned long long bytes,
                                               const std::string& head = "") {
    return [bytes, head](const std::string& path) { OddFiles::sparse(path, bytes, head); };
}

const unsigned long long GB = 1ull << 30;

// A GIF header claiming 16384 x 16384 pixels, and an XPM whose second row is short: the
// decoder's own readers for these formats are not safe with such files.
std::string hugeGif() {
    std::string gif = "GIF89a";
    gif += std::string("\x00\x40\x00\x40\xf7\x00\x00", 7);
    gif += std::string(768, '\x10');
    gif += std::string("\x2c\x00\x00\x00\x00\x00\x40\x00\x40\x00\x08\x02\x02\x44\x01\x00\x3b", 17);
    return gif;
}

std::string shortRowXpm() {
    return "/* XPM */\nstatic char * picture[] = {\n\"64 64 2 1\",\n\". c #ff0000\",\n\"# c "
           "#0000ff\",\n\"" +
           std::string(64, '.') + "\",\n\"" + std::string(3, '#') + "\"\n};\n";
}

// Many small files in a folder, named so that they sort after the real ones.
void addFiles(const std::string& folder, int count, const std::string& extension,
              const std::function<std::string(const std::string&)>& contents) {
    for (int i = 0; i < count; ++i) {
        char stem[32];
        std::snprintf(stem, sizeof stem, "Zfiller%05d", i);
        std::ofstream(folder + "/" + stem + extension) << contents(stem);
    }
}

// A folder of the game's own that is mounted as a tmpfs of `bytes`, unmounted with the case.
std::string smallDisk(Start& start, const std::string& name, const std::string& size) {
    std::string folder = start.scratch.makeDir(name);
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0) {
        start.skip = "cannot mount a small tmpfs here";
        return folder;
    }
    start.keep.push_back(
        std::shared_ptr<void>(nullptr, [folder](void*) { umount2(folder.c_str(), MNT_DETACH); }));
    return folder;
}

void fillDisk(const std::string& folder) {
    std::ofstream filler(folder + "/filler", std::ios::binary);
    std::string block(4096, 'x');
    for (int i = 0; i < 4096 && filler.write(block.data(), block.size()); ++i) {
    }
}

// A TCP port on the loopback that takes connections and never says a word: an X server that
// has stopped answering. The listening socket lives as long as the case.
std::string silentDisplay(Start& start) {
    for (int number = 50; number < 100; ++number) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(6000 + number));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            listen(fd, 8) == 0) {
            start.keep.push_back(std::shared_ptr<void>(nullptr, [fd](void*) { close(fd); }));
            return "127.0.0.1:" + std::to_string(number);
        }
        if (fd >= 0)
            close(fd);
    }
    start.skip = "no free port for a silent display";
    return "";
}

// The game's binary, a copy in a folder whose path is longer than PATH_MAX, with the data
// folder beside it; started from that folder by its relative name (the only way a path that
// long can be used).
void binaryInADeepFolder(Start& start) {
    std::string root = start.scratch.makeDir("deep");
    std::string component(200, 'd');
    std::string cds = "cd '" + root + "'";
    int fd = open(root.c_str(), O_DIRECTORY | O_RDONLY);
    size_t length = root.size();
    while (length <= PATH_MAX + 200) {
        mkdirat(fd, component.c_str(), 0755);
        int next = openat(fd, component.c_str(), O_DIRECTORY | O_RDONLY);
        close(fd);
        fd = next;
        length += component.size() + 1;
        cds += " && cd " + component;
    }
    symlinkat(start.data.path().c_str(), fd, "data");
    close(fd);
    std::string quoted;
    for (const std::string& option : start.options)
        quoted += " '" + option + "'";
    start.shell = cds + " && cp '" + std::string(QW_GAME_BINARY) +
                  "' QuorlinsWar && exec env ./QuorlinsWar" + quoted;
    start.environment["QUORLINSWAR_DATA"] = ChildProcess::unset();
    start.after = [root](const Start&) { commandOutput("rm -rf '" + root + "'"); };
}

// The settings file counts only without options; sound is then on (the file's or the built-in
// settings), so ALSA gets a configuration of its own whose only device is not there.
void withoutOptions(Start& start) {
    start.options.clear();
    start.environment["ALSA_CONFIG_PATH"] = alsaConfigWithoutDevice(start);
}

// Runs the game once without a display, as a first start on a machine without one does.
void headlessFirstStart(const Start& start) {
    ChildProcess first({QW_GAME_BINARY}, {{"HOME", start.home.path()},
                                          {"XDG_CONFIG_HOME", ChildProcess::unset()},
                                          {"DISPLAY", ChildProcess::unset()},
                                          {"SDL_VIDEODRIVER", ChildProcess::unset()}});
    first.wait(30);
}

// The game started by bash with these redirections (a launcher that closes a descriptor, a
// pipe into a reader that leaves) or these limits first.
void startedBy(Start& start, const std::string& before, const std::string& redirections,
               const std::string& through = "") {
    std::string quoted;
    for (const std::string& option : start.options)
        quoted += " '" + option + "'";
    start.shell = before + "exec " + through + "'" + std::string(QW_GAME_BINARY) + "'" + quoted +
                  " " + redirections;
}

// The game as a user of its own who may have that many processes and threads in all (the
// limit counts a user's threads; root has none), as on a machine where a user may start few.
void underAThreadLimit(Start& start, int threads) {
    if (getuid() != 0 || findOnPath("setpriv").empty() || findOnPath("prlimit").empty()) {
        start.skip = "needs root, setpriv and prlimit to start the game as a user of its own";
        return;
    }
    // One user per test process, so that cases run side by side do not share a count.
    const unsigned user = 40000 + static_cast<unsigned>(getpid()) % 20000;
    for (const std::string& folder : {start.home.path(), start.scratch.path()}) {
        EXPECT_EQ(chown(folder.c_str(), user, user), 0);
    }
    EXPECT_EQ(chmod(start.data.path().c_str(), 0755), 0);
    // That user may not reach the build folder (a clone in root's home, mode 0700): the game
    // runs from a copy of its own, as an installed game runs from /usr/games.
    const std::string binary = start.scratch.path() + "/QuorlinsWar";
    commandOutput("cp '" + std::string(QW_GAME_BINARY) + "' '" + binary + "'");
    EXPECT_EQ(chmod(binary.c_str(), 0755), 0);
    // LeakSanitizer's check at the exit runs on a thread of its own, which this user cannot
    // start: under AddressSanitizer it would end the game with a fatal error of its own.
    const char* sanitizer = getenv("ASAN_OPTIONS");
    start.environment["ASAN_OPTIONS"] = std::string(sanitizer ? sanitizer : "") +
                                        (sanitizer && *sanitizer ? ":" : "") + "detect_leaks=0";
    std::string id = std::to_string(user);
    std::string quoted;
    for (const std::string& option : start.options)
        quoted += " '" + option + "'";
    start.shell = "exec setpriv --reuid=" + id + " --regid=" + id +
                  " --clear-groups prlimit --nproc=" + std::to_string(threads) + " '" + binary +
                  "'" + quoted;
}

// A recording of this start into the scratch folder.
std::string recording(Start& start) {
    std::string file = start.scratch.path() + "/game.qwr";
    start.options.push_back("-rec");
    start.options.push_back(file);
    return file;
}

// A file in the item folder that the item loader passes over (it has no extension) and that
// the data's fingerprint, which counts every file there, comes to.
std::string oddItem(const Start& start) {
    return start.dataPath("items/Zodd");
}

// Every folder of the item folder's 26 is a link to it: 26 to the 8th folders, walked whole.
void linksToDot(const Start& start) {
    for (char c = 'a'; c <= 'z'; ++c)
        OddFiles::linkTo(".", start.dataPath(std::string("items/Zloop") + c));
}

// The recording's header made it to the file: the fingerprint was taken and the game played.
void recordedAHeader(const Start& start) {
    std::string recorded = readFile(start.scratch.path() + "/game.qwr");
    EXPECT_EQ(recorded.rfind("QuorlinsWar replay 1\nseed ", 0), 0u) << recorded;
}

// A game cannot play back on data with odd files: the fingerprint (of made-up data here) is
// refused, and must be taken first, without hanging.
void playBackOnOddData(Start& start) {
    OddFiles::fifo(oddItem(start));
    OddFiles::linkTo("/dev/zero", oddItem(start) + "Zero");
    OddFiles::sparse(oddItem(start) + "Sparse", 4 * GB);
    linksToDot(start);
    std::string file =
        start.scratch.write("game.qwr", "QuorlinsWar replay 1\nseed 1\ndata 0000000000000000\n"
                                        "d 30 1 00000000\nq 40 1 00000000\n");
    start.options.insert(start.options.end(), {"-play", file, "-fast"});
    start.failure = "Replay: " + file + " was recorded on other game data";
}

const std::vector<Case> cases = {
    {"NothingBrokenNoJoystick", Outcome::Runs,
     [](Start& s) {
         s.prints.push_back("vorbisfile: Loaded file: " + s.dataPath("sounds/music.ogg"));
     }},
    {"NoDataFolder", Outcome::Fails,
     [](Start& s) {
         std::string missing = s.scratch.path() + "/missing";
         s.environment["QUORLINSWAR_DATA"] = missing;
         s.failure =
             "Could not find the data folder " + missing + " (QUORLINSWAR_DATA names another).";
     }},
    {"EmptyPatientsFolder", Outcome::Fails,
     [](Start& s) {
         emptyFolder(s.dataPath("patients"));
         s.failure = "PresentLocation: The patients folder " + s.dataPath("patients") +
                     " holds 0 files; the ward needs 6.";
     }},
    {"FivePatients", Outcome::Fails,
     [](Start& s) {
         keepFirst(s.dataPath("patients"), 5);
         s.failure = "PresentLocation: The patients folder " + s.dataPath("patients") +
                     " holds 5 files; the ward needs 6.";
     }},
    {"EmptyPeopleFolder", Outcome::Fails,
     [](Start& s) {
         emptyFolder(s.dataPath("people"));
         s.failure = "FutureLocation: The people folder " + s.dataPath("people") +
                     " holds 0 entries; it needs at least 6 dialogue files.";
     }},
    {"FivePeople", Outcome::Fails,
     [](Start& s) {
         keepFirst(s.dataPath("people"), 5);
         s.failure = "FutureLocation: The people folder " + s.dataPath("people") +
                     " holds 5 entries; it needs at least 6 dialogue files.";
     }},
    {"NoItemsFolder", Outcome::Runs, [](Start& s) { s.data.remove("items"); }},
    {"ItemDefinitionsWithoutPictures", Outcome::Runs,
     [](Start& s) {
         for (const fs::path& picture : filesIn(s.dataPath("items"), ".png"))
             fs::remove(picture);
     }},
    {"CorruptItemPictures", Outcome::Runs,
     [](Start& s) {
         // The PNG signature and header, then the file stops in the middle of its data.
         eachItemPicture(s, [](const fs::path& p) { return readFile(p.string()).substr(0, 120); });
     }},
    {"PaletteItemPictures", Outcome::Runs,
     [](Start& s) {
         eachItemPicture(s, [](const fs::path&) { return paletteImage(); });
         s.prints.push_back("ImageLoader: Image not 32bits.");
     }},
    {"CorruptSong", Outcome::Runs,
     [](Start& s) {
         writeFile(s.dataPath("sounds/music.ogg"), "OggS" + std::string(20000, '\x5a'));
         s.data.setCues(quickEnd);
         s.minSeconds = 9; // past the end cue: without a song no cue fires
         s.prints.push_back("vorbisfile: Could not open file: " + s.dataPath("sounds/music.ogg"));
     }},
    {"MonoSong", Outcome::EndsByItself,
     [](Start& s) {
         s.data.setSong("tests/fixtures/sounds/mono.ogg");
         s.data.setCues(quickEnd);
         s.prints.push_back("vorbisfile: Loaded file: " + s.dataPath("sounds/music.ogg"));
     }},
    {"NoCueFile", Outcome::Runs, [](Start& s) { s.data.remove("sounds/times.txt"); }},
    {"CrlfSettingsFile", Outcome::Runs,
     [](Start& s) {
         writeFile(settingsFile(s), "w 640\r\nh 400\r\na 0\r\nf 0\r\nns 1\r\nnm 0\r\naa ALSA\r\n");
         s.options.clear(); // the file counts only without options
         s.width = 640;
         s.height = 400;
     }},
    {"CrlfCueFile", Outcome::EndsByItself, [](Start& s) { s.data.setCues("6.0\r\nEnd\r\n"); }},
    {"CrlfDialogueFiles", Outcome::Runs,
     [](Start& s) {
         crlfEverywhere(s.dataPath("patients"), "");
         crlfEverywhere(s.dataPath("people"), "");
     }},
    {"CrlfItemDefinitions", Outcome::Runs,
     [](Start& s) { crlfEverywhere(s.dataPath("items"), ".txt"); }},
    {"LongLinesSettingsFile", Outcome::Runs,
     [](Start& s) {
         writeFile(settingsFile(s), longLine("", '#') + "\n" + longLine("w 640") + "\n" +
                                        longLine("h 400") + "\na 0\nf 0\nns 1\nnm 0\n" +
                                        longLine("aa ", 'A') + "\n");
         s.options.clear();
         s.width = 640;
         s.height = 400;
     }},
    {"LongLinesCueFile", Outcome::EndsByItself,
     [](Start& s) {
         // An unknown cue with a long name, then the end at a long time line: a long line that
         // spilt into the next record would lose the end.
         s.data.setCues("1.0\n" + longLine("", 'N') + "\n" + longLine("6.0", '0') + "\nEnd\n");
     }},
    {"LongLinesDialogueFiles", Outcome::Runs,
     [](Start& s) {
         longDialogue(s.dataPath("patients"));
         longDialogue(s.dataPath("people"));
     }},
    {"LongLinesItemDefinitions", Outcome::Runs,
     [](Start& s) {
         for (const fs::path& definition : filesIn(s.dataPath("items"), ".txt")) {
             std::string text = readFile(definition.string());
             if (!text.empty() && text.back() != '\n')
                 text += '\n';
             writeFile(definition, text + longLine("Poke ", 'X') + "\n");
         }
         writeFile(s.dataPath("items/Longitem.txt"), longLine("", 'N') + "\n" +
                                                         longLine("Floor1", ' ') + "\n" +
                                                         longLine("Poke ", 'Y') + "\n");
         fs::copy_file(s.dataPath("items/Key.png"), s.dataPath("items/Longitem.png"));
     }},
    {"HomeUnset", Outcome::Runs,
     [](Start& s) {
         // The settings go to a scratch folder rather than the real home of the account.
         s.environment["HOME"] = ChildProcess::unset();
         s.environment["XDG_CONFIG_HOME"] = s.scratch.path() + "/config";
         s.prints.push_back("Created directory " + s.scratch.path() + "/config/Hollowmere");
     }},
    {"SettingsFolderUnwritable", Outcome::Runs,
     [](Start& s) {
         std::string plain = s.scratch.write("plain", "not a folder\n");
         s.environment["HOME"] = plain;
         s.prints.push_back("Could not create directory " + plain + "/.config/Hollowmere");
         s.prints.push_back("Could not create " + plain + "/.config/Hollowmere/Hollowmere.conf");
     }},
    {"SettingsFolderUnwritableNoOptions", Outcome::Runs,
     [](Start& s) {
         // The built-in defaults: 1024 x 768, full screen, sound on; full screen takes the
         // monitor's size (the test server's 1920 x 1200), whatever size is set.
         std::string plain = s.scratch.write("plain", "not a folder\n");
         s.environment["HOME"] = plain;
         s.environment["ALSA_CONFIG_PATH"] = alsaConfigWithoutDevice(s);
         s.options.clear();
         s.width = 1920;
         s.height = 1200;
         s.prints.push_back("Could not create " + plain + "/.config/Hollowmere/Hollowmere.conf");
     }},
    {"NoFontAnywhere", Outcome::Runs,
     [](Start& s) {
         if (systemHasFontFile("Georgia.ttf"))
             s.skip = "this machine has a Georgia.ttf in its font folders";
         emptyFolder(s.dataPath("fonts"));
         s.environment["FONTCONFIG_FILE"] = emptyFontConfig(s);
         s.prints.push_back("OpenGLFont: Could not find font: Georgia.ttf");
     }},
    {"CorruptFontFile", Outcome::Runs,
     [](Start& s) {
         if (systemHasFontFile("Georgia.ttf"))
             s.skip = "this machine has a Georgia.ttf in its font folders";
         writeFile(s.dataPath("fonts/Georgia.ttf"), "not a TrueType font\n");
         s.prints.push_back("OpenGLFont: Could not load font: Georgia.ttf");
     }},
    {"NoJackServer", Outcome::EndsByItself, [](Start& s) { noAudioDevice(s, "JACK"); }},
    {"AlsaWithoutDevices", Outcome::EndsByItself, [](Start& s) { noAudioDevice(s, "ALSA"); }},
    {"EmptyAlsaConfig", Outcome::EndsByItself,
     [](Start& s) {
         noAudioDevice(s, "ALSA");
         s.environment["ALSA_CONFIG_PATH"] = s.scratch.write("alsa.conf", "");
         // PortAudio's ALSA device listing asserts that it found at least one name; fixed in
         // PortAudio 19.7 (upstream issue 294).
         if (Pa_GetVersion() < paMakeVersionNumber(19, 7, 0) && !machineHasSoundCard())
             s.skip = std::string("PortAudio ") + Pa_GetVersionText() +
                      " aborts in Pa_Initialize when ALSA lists no device at all";
     }},
    // A first start without a display, then one on a display: the file holds a size that
    // opens a window, not 0 x 0; full screen takes the monitor's size all the same.
    {"HeadlessFirstStartThenDisplay", Outcome::Runs,
     [](Start& s) {
         headlessFirstStart(s);
         withoutOptions(s);
         s.width = 1920;
         s.height = 1200;
         s.after = [](const Start& s) {
             EXPECT_EQ(readFile(settingsFile(s)).rfind("w 1024\nh 768\n", 0), 0u);
         };
     }},
    {"EmptySettingsFileFromAKilledFirstStart", Outcome::Runs,
     [](Start& s) {
         writeFile(settingsFile(s), "");
         writeFile(settingsFile(s) + ".x8Yq2B", "w 19");
         withoutOptions(s);
         s.width = 1920; // the desktop's size, written afresh
         s.height = 1200;
         s.after = [](const Start& s) {
             EXPECT_EQ(readFile(settingsFile(s)),
                       "w 1920\nh 1200\na 0\nf 1\nns 0\nnm 0\naa ALSA\n");
         };
     }},
    {"FullDiskOnFirstStart", Outcome::Runs,
     [](Start& s) {
         std::string disk = smallDisk(s, "disk", "16k");
         fs::create_directories(disk + "/Hollowmere");
         fillDisk(disk);
         s.environment["XDG_CONFIG_HOME"] = disk;
         s.prints.push_back("Could not write " + disk +
                            "/Hollowmere/Hollowmere.conf (No space left on device)");
         s.after = [disk](const Start&) {
             EXPECT_FALSE(fs::exists(disk + "/Hollowmere/Hollowmere.conf"));
         };
     }},
    {"RelativeXdgConfigHome", Outcome::Runs,
     [](Start& s) {
         // Relative to the game's working folder, which is the test's.
         std::string relative = "quorlin-relative-config-" + std::to_string(getpid());
         s.environment["XDG_CONFIG_HOME"] = relative;
         s.after = [relative](const Start& s) {
             EXPECT_FALSE(fs::exists(relative));
             fs::remove_all(relative);
             EXPECT_FALSE(readFile(settingsFile(s)).empty());
         };
     }},
    {"WidthBeyondSixteenBits", Outcome::Runs,
     [](Start& s) {
         s.options = {"-win", "-w", "70000", "-h", "400", "-ns"};
         s.width = 1920;
         s.height = 400;
         s.prints.push_back("Using default width = 1920");
     }},
    {"WidthOfExactlySixteenBits", Outcome::Runs,
     [](Start& s) {
         s.options = {"-win", "-w", "65536", "-h", "400", "-ns"};
         s.width = 1920;
         s.height = 400;
     }},
    {"FifoSettingsFile", Outcome::Runs,
     [](Start& s) {
         makeFifo(settingsFile(s));
         withoutOptions(s);
         s.width = 1920; // full screen: the monitor's size, not the built-in 1024 x 768
         s.height = 1200;
         s.prints.push_back("Could not read " + settingsFile(s) + " (not a regular file)");
     }},
    {"DevZeroSettingsFile", Outcome::Runs,
     [](Start& s) {
         linkTo("/dev/zero")(settingsFile(s));
         withoutOptions(s);
         s.prints.push_back("Could not read " + settingsFile(s) + " (not a regular file)");
     }},
    {"SparseHugeSettingsFile", Outcome::Runs,
     [](Start& s) {
         sparse(4 * GB, "w 640\nh 400\nf 0\nns 1\n")(settingsFile(s));
         withoutOptions(s);
         s.prints.push_back("Could not read " + settingsFile(s) + " (larger than 1 MB)");
     }},
    {"FifoPatients", Outcome::Runs,
     [](Start& s) { replaceEach(s.dataPath("patients"), "", makeFifo); }},
    {"FifoPeople", Outcome::Runs,
     [](Start& s) { replaceEach(s.dataPath("people"), "", makeFifo); }},
    {"FifoItemDefinitions", Outcome::Runs,
     [](Start& s) {
         replaceEach(s.dataPath("items"), ".txt", makeFifo);
         s.prints.push_back("ItemFactory: Skipped " + s.dataPath("items/Key.txt") +
                            ": not a regular file.");
     }},
    {"FifoItemPictures", Outcome::Runs,
     [](Start& s) { replaceEach(s.dataPath("items"), ".png", makeFifo); }},
    {"FifoCueFile", Outcome::Runs,
     [](Start& s) {
         makeFifo(s.dataPath("sounds/times.txt"));
         s.prints.push_back("Music: Skipped " + s.dataPath("sounds/times.txt") +
                            ": not a regular file.");
     }},
    {"FifoSong", Outcome::Runs,
     [](Start& s) {
         makeFifo(s.dataPath("sounds/music.ogg"));
         s.prints.push_back("vorbisfile: Could not open file: " + s.dataPath("sounds/music.ogg") +
                            " (not a regular file)");
     }},
    {"FifoFont", Outcome::Runs,
     [](Start& s) {
         makeFifo(s.home.path() + "/.local/share/fonts/Georgia.ttf");
         makeFifo(s.dataPath("fonts/Georgia.ttf"));
         s.prints.push_back("OpenGLFont: Not asking fontconfig: the font folder " + s.home.path() +
                            "/.local/share/fonts holds");
     }},
    {"DevZeroDialogueFiles", Outcome::Runs,
     [](Start& s) {
         replaceEach(s.dataPath("patients"), "", linkTo("/dev/zero"));
         replaceEach(s.dataPath("people"), "", linkTo("/dev/zero"));
         s.prints.push_back("DialogueFile: Skipped ");
     }},
    {"DevZeroCueFile", Outcome::Runs,
     [](Start& s) { linkTo("/dev/zero")(s.dataPath("sounds/times.txt")); }},
    {"DevUrandomItemPictures", Outcome::Runs,
     [](Start& s) {
         replaceEach(s.dataPath("items"), ".png", linkTo("/dev/urandom"));
         s.prints.push_back("ItemFactory: Skipped ");
     }},
    {"SparseHugeItemPictures", Outcome::Runs,
     [](Start& s) {
         for (const fs::path& picture : filesIn(s.dataPath("items"), ".png"))
             sparse(3 * GB)(picture.string());
         s.prints.push_back("ItemFactory: Skipped ");
     }},
    {"SparseHugeDialogueFiles", Outcome::Runs,
     [](Start& s) {
         for (const std::string& folder : {s.dataPath("patients"), s.dataPath("people")})
             for (const fs::path& file : filesIn(folder))
                 sparse(4 * GB)(file.string());
         s.prints.push_back("DialogueFile: Skipped ");
     }},
    {"SparseHugeCueFile", Outcome::Runs,
     [](Start& s) { sparse(4 * GB, quickEnd)(s.dataPath("sounds/times.txt")); }},
    {"SongWithAHugeTail", Outcome::Runs,
     [](Start& s) {
         sparse(4 * GB)(s.dataPath("sounds/music.ogg"));
         s.prints.push_back("vorbisfile: Could not open file: " + s.dataPath("sounds/music.ogg"));
     }},
    {"TwentyThousandPatients", Outcome::Runs,
     [](Start& s) {
         addFiles(s.dataPath("patients"), 20000, "",
                  [](const std::string&) { return "1\nHello.\n"; });
     }},
    {"TwentyThousandItemDefinitions", Outcome::Runs,
     [](Start& s) {
         addFiles(s.dataPath("items"), 20000, ".txt",
                  [](const std::string& stem) { return stem + "\nFloor1\nPoke Patient\n"; });
     }},
    {"GifItemPictures", Outcome::Runs,
     [](Start& s) {
         eachItemPicture(s, [](const fs::path&) { return hugeGif(); });
         s.prints.push_back("ImageLoader: Image not PNG or JPEG.");
     }},
    {"XpmItemPictures", Outcome::Runs,
     [](Start& s) {
         eachItemPicture(s, [](const fs::path&) { return shortRowXpm(); });
         s.prints.push_back("ImageLoader: Image not PNG or JPEG.");
     }},
    {"FontFolderLinkedToRoot", Outcome::Runs,
     [](Start& s) { linkTo("/")(s.home.path() + "/.fonts/everything"); }},
    {"FontFolderFanOut", Outcome::Runs,
     [](Start& s) {
         // Every folder links to all of them: without a budget, 26 to the 8th folders deep.
         std::string fonts = s.home.path() + "/.local/share/fonts";
         for (char a = 'a'; a <= 'z'; ++a)
             for (char b = 'a'; b <= 'z'; ++b)
                 linkTo(fonts)(fonts + "/" + a + "/" + b);
     }},
    {"StandardOutputClosed", Outcome::Runs, [](Start& s) { startedBy(s, "", ">&-"); }},
    {"StandardDescriptorsAllClosed", Outcome::Runs,
     [](Start& s) { startedBy(s, "", "<&- >&- 2>&-"); }},
    {"StandardOutputIntoAPipeWhoseReaderLeft", Outcome::Runs,
     [](Start& s) { startedBy(s, "", "> >(head -c1 >/dev/null)"); }},
    {"RecordingWithAFifoInTheDataFolder", Outcome::Runs,
     [](Start& s) {
         recording(s);
         OddFiles::fifo(oddItem(s));
         s.after = recordedAHeader;
     }},
    {"RecordingWithDevZeroInTheDataFolder", Outcome::Runs,
     [](Start& s) {
         recording(s);
         OddFiles::linkTo("/dev/zero", oddItem(s));
         s.after = recordedAHeader;
     }},
    {"RecordingWithASparseTerabyteInTheDataFolder", Outcome::Runs,
     [](Start& s) {
         recording(s);
         // Past what can be read in a test's time, however fast the disk gives its holes.
         OddFiles::sparse(oddItem(s), 1024 * GB);
         s.after = recordedAHeader;
     }},
    {"RecordingWithLinksToDotInTheDataFolder", Outcome::Runs,
     [](Start& s) {
         recording(s);
         linksToDot(s);
         s.after = recordedAHeader;
     }},
    {"PlayBackWithOddFilesInTheDataFolder", Outcome::Fails, playBackOnOddData},
    {"FifoInXdgDataHomeFonts", Outcome::Runs,
     [](Start& s) {
         std::string xdg = s.scratch.makeDir("xdg");
         s.environment["XDG_DATA_HOME"] = xdg;
         makeFifo(xdg + "/fonts/Georgia.ttf");
         makeFifo(s.dataPath("fonts/Georgia.ttf"));
         s.prints.push_back("OpenGLFont: Not asking fontconfig: the font folder " + xdg +
                            "/fonts holds");
     }},
    {"XdgDataHomeFontsLinkedToRoot", Outcome::Runs,
     [](Start& s) {
         std::string xdg = s.scratch.makeDir("xdg");
         s.environment["XDG_DATA_HOME"] = xdg;
         linkTo("/")(xdg + "/fonts/everything");
     }},
    {"RecordingOntoAFifoNobodyReads", Outcome::Runs,
     [](Start& s) {
         std::string fifo = s.scratch.path() + "/game.qwr";
         makeFifo(fifo);
         recording(s);
         s.prints.push_back("Replay: could not write " + fifo +
                            ": it is a FIFO that no process reads; the game goes on without "
                            "recording.");
     }},
    {"RecordingOntoTheSettingsFile", Outcome::Fails,
     [](Start& s) {
         writeFile(settingsFile(s), "w 640\nh 400\n");
         s.options.insert(s.options.end(), {"-rec", settingsFile(s)});
         s.failure = "Replay: will not record onto the settings file " + settingsFile(s) + ".";
         s.after = [](const Start& s) { EXPECT_EQ(readFile(settingsFile(s)), "w 640\nh 400\n"); };
     }},
    {"RecordingOntoTheCueFile", Outcome::Fails,
     [](Start& s) {
         std::string cues = s.dataPath("sounds/times.txt");
         std::string before = readFile(cues);
         s.options.insert(s.options.end(), {"-rec", cues});
         s.failure =
             "Replay: will not record into the data folder " + s.data.path() + " (" + cues + ").";
         s.after = [cues, before](const Start&) { EXPECT_EQ(readFile(cues), before); };
     }},
    {"RecordingPastAFileSizeLimit", Outcome::Runs,
     [](Start& s) {
         std::string file = recording(s);
         s.minSeconds = 8; // a few digests: well past the two kilobytes allowed
         startedBy(s, "ulimit -f 2 && ", "");
         s.prints.push_back("Replay: could not write " + file +
                            ": File too large; the game goes on without recording.");
     }},
    {"NoThreadAtAll", Outcome::Fails,
     [](Start& s) {
         underAThreadLimit(s, 1);
         s.prints.push_back("ScreenResolution: Could not start a thread to ask the display its "
                            "size (");
         s.failure = "Could not initialise SDL: ";
     }},
    {"TooFewThreadsForTheMusic", Outcome::Runs,
     [](Start& s) {
         underAThreadLimit(s, 3);
         // Mesa's software renderer (the tests' stand-in for a graphics card) waits for ever
         // for drawing threads it could not start; with one of them it starts them all.
         s.environment["LP_NUM_THREADS"] = "1";
         s.prints.push_back("Music: Could not start the decoder's thread (");
     }},
    {"BinaryPathLongerThanPathMax", Outcome::Runs, binaryInADeepFolder},
    {"DisplayThatNeverAnswers", Outcome::Fails,
     [](Start& s) {
         s.needsDisplay = false;
         s.environment["DISPLAY"] = silentDisplay(s);
         s.failure = "Could not initialise SDL: ";
     }},
    {"NoDisplay", Outcome::Fails,
     [](Start& s) {
         s.needsDisplay = false;
         s.environment["DISPLAY"] = ChildProcess::unset();
         s.environment["SDL_VIDEODRIVER"] = ChildProcess::unset();
         s.failure = "Could not initialise SDL: ";
     }},
};

bool beginsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

bool printsLine(const std::string& output, const std::string& start) {
    for (const std::string& line : splitLines(output))
        if (beginsWith(line, start))
            return true;
    return false;
}

std::string lastLine(const std::string& output) {
    std::vector<std::string> lines = splitLines(output);
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines.empty() ? std::string() : lines.back();
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// What was seen of a running game.
struct Watch {
    bool ended = false;
    bool sceneShown = false;
    double sceneAfter = 0; // seconds from the start to the first drawn scene
    int width = 0, height = 0;
};

// Follows the game until it ends, or until `until` says enough (given the time since the scene
// first showed, negative before), or until the deadline.
Watch watchGame(ChildProcess& game, GameWindow& window, double deadline,
                const std::function<bool(double)>& until) {
    Watch seen;
    auto start = std::chrono::steady_clock::now();
    auto sceneAt = start;
    while (secondsSince(start) < deadline) {
        if (!game.running()) {
            seen.ended = true;
            break;
        }
        if (!seen.sceneShown && window.find(game.getPid()) && window.coloursShown() >= 16) {
            seen.sceneShown = true;
            sceneAt = std::chrono::steady_clock::now();
            seen.sceneAfter = secondsSince(start);
        }
        if (seen.sceneShown) {
            seen.width = window.width();
            seen.height = window.height();
        }
        if (until(seen.sceneShown ? secondsSince(sceneAt) : -1.0))
            break;
        pause(0.1);
    }
    return seen;
}

class BrokenData : public testing::TestWithParam<Case> {};

TEST_P(BrokenData, StartsCleanlyOrStopsWithOneLine) {
    const Case& c = GetParam();
    Start start;
    start.environment["HOME"] = start.home.path();
    start.environment["XDG_CONFIG_HOME"] = ChildProcess::unset();
    // No case may start a JACK server of its own by asking for one.
    start.environment["JACK_NO_START_SERVER"] = "1";
    c.prepare(start);
    if (!start.skip.empty())
        GTEST_SKIP() << start.skip;
    std::unique_ptr<XServer> server;
    if (start.needsDisplay) {
        server = std::make_unique<XServer>();
        if (server->display().empty())
            GTEST_SKIP() << "needs Xvfb";
        start.environment["DISPLAY"] = server->display();
    }
    GameWindow window(server ? server->display() : std::string());

    std::vector<std::string> argv = {QW_GAME_BINARY};
    argv.insert(argv.end(), start.options.begin(), start.options.end());
    if (!start.shell.empty())
        argv = {"/bin/bash", "-c", start.shell};
    auto began = std::chrono::steady_clock::now();
    ChildProcess game(argv, start.environment);

    const double runSeconds = 3.0;
    Watch seen;
    if (c.outcome == Outcome::Runs) {
        seen = watchGame(game, window, 120, [&](double sinceScene) {
            return sinceScene >= runSeconds && secondsSince(began) >= start.minSeconds;
        });
        ASSERT_FALSE(seen.ended) << "the game ended by itself, status " << game.wait(0) << "\n"
                                 << game.output();
        ASSERT_TRUE(seen.sceneShown) << "no frame of play was drawn\n" << game.output();
        RecordProperty("SecondsToScene", std::to_string(seen.sceneAfter));
        game.signal(SIGTERM); // SDL turns it into its quit event
        int status = game.wait(30);
        EXPECT_EQ(status, 0) << (status == -1 ? "no end after SIGTERM (hang)" : "") << "\n"
                             << game.output();
    } else {
        seen = watchGame(game, window, 60, [](double) { return false; });
        ASSERT_TRUE(seen.ended) << (c.outcome == Outcome::Fails
                                        ? "still running (a hang, or no failure)"
                                        : "no end by itself (the end cue never fired, or a hang)")
                                << "\n"
                                << game.output();
        int status = game.wait(0);
        if (c.outcome == Outcome::EndsByItself) {
            EXPECT_EQ(status, 0) << game.output();
            EXPECT_TRUE(seen.sceneShown) << game.output();
            // The end cue comes after the song's 5-second silent opening.
            EXPECT_GT(secondsSince(began), 5.0) << game.output();
        } else {
            EXPECT_GT(status, 0) << game.output();
            EXPECT_LT(status, 128) << "ended by signal " << status - 128 << "\n" << game.output();
            EXPECT_FALSE(seen.sceneShown) << "a failed start must not play";
            EXPECT_PRED2(beginsWith, lastLine(game.output()), start.failure) << game.output();
        }
    }

    std::string output = game.output();
    for (const std::string& line : start.prints)
        EXPECT_TRUE(printsLine(output, line)) << "missing: " << line << "\n" << output;
    if (start.width > 0) {
        EXPECT_EQ(seen.width, start.width);
        EXPECT_EQ(seen.height, start.height);
    }
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error:"), std::string::npos) << output;
    if (start.after)
        start.after(start);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenData, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
