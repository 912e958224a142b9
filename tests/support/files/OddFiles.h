#pragma once

#include <string>
#include <vector>

// Files that are not what they seem, for the tests of the readers: a FIFO (opening it for
// reading blocks until a writer comes), a link to a device that never ends, and a sparse file of
// gigabytes that takes no room.
class OddFiles {
  public:
    struct Case {
        std::string path;
        std::string reason; // what a reader says when it refuses the file
    };

    static std::string fifo(const std::string& path);
    static std::string linkTo(const std::string& target, const std::string& path);
    // Writes head (if any) then stretches the file to bytes with a hole.
    static std::string sparse(const std::string& path, unsigned long long bytes,
                              const std::string& head = "");

    // One of each, in folder, named after stem; tooLarge is the reason given for the sparse
    // 4 GB one ("larger than 4 MB").
    static std::vector<Case> oneOfEach(const std::string& folder, const std::string& stem,
                                       const std::string& tooLarge, const std::string& head = "");
};
