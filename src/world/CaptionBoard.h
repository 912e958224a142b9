#pragma once

#include "platform/FilePath.h"
#include "world/Box.h"
#include "world/Happenings.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class Drawer;

// The short line that answers a deed ("Tape. Into the pocket."): the words of each caption name
// come from the data folder's "captions/captions.txt", read like a dialogue file (a name line,
// then its words). The captions of one step replace what was shown, one line each, and stay for
// ShowSteps steps. Drawn in the dialogue's style, in a band (a line of about 50 characters each) at
// the top of the screen, or at the bottom when that would cover what must stay clear (Quorlin, the
// line being read).
class CaptionBoard {
  public:
    static constexpr int ShowSteps = 4 * 60;
    static constexpr float Width = 760.0f;
    static constexpr float Margin = 12.0f;

    explicit CaptionBoard(const FilePath& dataFolder);
    CaptionBoard() : CaptionBoard(FilePath::getDataFilesDir()) {}

    // A step's captions: shown from now on, in place of the last ones. None keeps those.
    // A name the file does not hold is told once on standard output and shows nothing.
    void show(const std::vector<Happenings::Caption>& captions);
    // One step: the shown words fade out after ShowSteps.
    void step();
    void clear();

    void loadTextures(Drawer* drawer);
    // The band that covers none of keepClear, top first; the top one when each covers some.
    Box placeFor(const std::vector<Box>& keepClear) const;
    void draw(Drawer* drawer, const std::vector<Box>& keepClear) const;

    // The words shown now, one line a caption; empty when none.
    const std::string& getText() const { return text; }
    // The words of a caption name with its item put in; empty for a name the file lacks.
    std::string wordsFor(const Happenings::Caption& caption) const;

  private:
    std::map<std::string, std::string> words;
    mutable std::set<std::string> toldMissing;
    std::string text;
    int stepsLeft = 0;
    unsigned backImage = 0;
    unsigned font = 0;
};
