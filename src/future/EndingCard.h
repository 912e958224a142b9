#pragma once

#include "platform/FilePath.h"

#include <map>
#include <string>
#include <vector>

class Drawer;
class Objectives;

// The card at the song's end: which ending the future came to (the square at peace, or the
// square keeping its dead, by the same count that turns the future), how many deeds were done,
// and each deed done and left undone, in the words of the future's "ending.txt". It stays for
// ShowSteps steps, or until a key pressed after the first GraceSteps (a key still held from
// play must not close it unread), and then it is over. Drawn over the last picture of the
// place, which stands still.
class EndingCard {
  public:
    // At the game's 60 steps a second: 5 s in all, the first second deaf to keys, a third of a
    // second to come in.
    static constexpr int ShowSteps = 300;
    static constexpr int GraceSteps = 60;
    static constexpr int FadeSteps = 20;

    // Reads "future/ending.txt" of the data folder; a file that cannot be read is said in one
    // line, and the card then shows only the count.
    explicit EndingCard(const FilePath& dataFolder);
    EndingCard() : EndingCard(FilePath::getDataFilesDir()) {}

    void loadTextures(Drawer* drawer);
    // Takes what the objectives hold now and starts showing.
    void begin(const Objectives& objectives);
    // One step of the card; a key pressed in it closes the card once the grace has passed.
    void step(bool keyPressed);
    void draw(Drawer* drawer) const;

    bool isShowing() const { return showing; }
    bool isOver() const { return over; }
    bool isPeaceful() const { return peaceful; }
    // The lines of the card from its title down, as drawn.
    const std::vector<std::string>& getLines() const { return lines; }

  private:
    enum Style { Title, Heading, Text, Note, StyleCount };
    struct Line {
        std::string text;
        Style style;
        float y;
    };

    std::string word(const std::string& key) const;
    void addLine(const std::string& text, Style style, float& y);

    std::map<std::string, std::string> words;
    std::vector<Line> shown;
    std::vector<std::string> lines;
    unsigned font = 0;
    bool showing = false;
    bool over = false;
    bool peaceful = false;
    int steps = 0;
};
