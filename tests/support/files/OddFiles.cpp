#include "OddFiles.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

namespace fs = std::filesystem;

std::string OddFiles::fifo(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    fs::remove(path);
    if (mkfifo(path.c_str(), 0644) != 0)
        throw std::runtime_error("mkfifo failed: " + path);
    return path;
}

std::string OddFiles::linkTo(const std::string& target, const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    fs::remove(path);
    fs::create_symlink(target, path);
    return path;
}

std::string OddFiles::sparse(const std::string& path, unsigned long long bytes,
                             const std::string& head) {
    fs::create_directories(fs::path(path).parent_path());
    if (!head.empty() || !fs::exists(path))
        std::ofstream(path, std::ios::binary | std::ios::trunc) << head;
    fs::resize_file(path, bytes);
    return path;
}

std::vector<OddFiles::Case> OddFiles::oneOfEach(const std::string& folder, const std::string& stem,
                                                const std::string& tooLarge,
                                                const std::string& head) {
    return {{fifo(folder + "/" + stem + "Fifo"), "not a regular file"},
            {linkTo("/dev/zero", folder + "/" + stem + "Zero"), "not a regular file"},
            {sparse(folder + "/" + stem + "Huge", 4ull << 30, head), tooLarge}};
}
