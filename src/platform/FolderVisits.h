#pragma once

#include <set>
#include <string>
#include <sys/types.h>
#include <utility>

// The folders a walk over the disk has entered, known by device and inode, so that each is
// entered once however many links lead to it: a link back up the tree, or a fan-out of links
// to ".", ends at the second visit instead of multiplying the walk.
class FolderVisits {
  public:
    // True the first time the folder (links followed) is asked for; false for a folder seen
    // before and for anything that is not a folder.
    bool enter(const std::string& path);

  private:
    std::set<std::pair<dev_t, ino_t>> seen;
};
