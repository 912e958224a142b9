#include "future/EndingCard.h"

#include "drawing/Drawer.h"
#include "drawing/DrawerCache.h"
#include "drawing/LogicalScreen.h"
#include "future/Deeds.h"
#include "world/DialogueFile.h"
#include "world/Objectives.h"

#include <algorithm>
#include <iostream>
#include <set>

namespace {

constexpr float Left = 140.0f;
constexpr float Width = 1000.0f;
// One font for the whole card, the text box's, at these scales: title, heading, text, note.
constexpr float Scales[] = {1.35f, 0.9f, 0.75f, 0.65f};
constexpr float Advances[] = {66, 44, 34, 28};

std::string replaced(std::string text, const std::string& token, int value) {
    for (std::string::size_type at = text.find(token); at != std::string::npos;
         at = text.find(token, at))
        text.replace(at, token.size(), std::to_string(value));
    return text;
}

} // namespace

EndingCard::EndingCard(const FilePath& dataFolder) {
    FilePath file = dataFolder.getChild("future").getChild("ending.txt");
    if (!DialogueFile::read(file, words))
        std::cout << "EndingCard: Could not read " << file.getPath() << "." << std::endl;
}

void EndingCard::loadTextures(Drawer* drawer) {
    font = DrawerCache::font(drawer, "Georgia.ttf", 32);
}

std::string EndingCard::word(const std::string& key) const {
    auto found = words.find(key);
    return found == words.end() ? std::string() : found->second;
}

void EndingCard::addLine(const std::string& text, Style style, float& y) {
    // A line the writers left out leaves no gap.
    if (text.empty())
        return;
    shown.push_back({text, style, y});
    lines.push_back(text);
    y += Advances[style];
}

void EndingCard::begin(const Objectives& objectives) {
    const std::vector<std::string> reached = objectives.getAchievedObjectives();
    const std::set<std::string> achieved(reached.begin(), reached.end());
    const int score = objectives.getObjectivesScore();
    peaceful = Deeds::isPeaceful(score);

    shown.clear();
    lines.clear();
    float y = 96.0f;
    const std::string ending = peaceful ? "Peace" : "Ruin";
    addLine(word(ending), Title, y);
    addLine(word(ending + ".line"), Text, y);
    std::string count = word("Count");
    count = replaced(count, "{done}", score);
    count = replaced(count, "{all}", Deeds::Count);
    count = replaced(count, "{needed}", Deeds::PeacefulAbove);
    addLine(count, Text, y);

    for (bool done : {true, false}) {
        y += 18.0f;
        addLine(word(done ? "Done" : "Undone"), Heading, y);
        bool any = false;
        for (const char* goal : Deeds::Goals)
            if (achieved.count(goal) == (done ? 1u : 0u)) {
                addLine(word(std::string(goal) + (done ? ".done" : ".undone")), Text, y);
                any = true;
            }
        if (!any)
            addLine(word(done ? "None" : "All"), Text, y);
    }
    y = std::max(y + 12.0f, 740.0f);
    addLine(word("Close"), Note, y);

    showing = true;
    over = false;
    steps = 0;
}

void EndingCard::step(bool keyPressed) {
    if (!showing || over)
        return;
    ++steps;
    if (steps >= ShowSteps || (keyPressed && steps > GraceSteps))
        over = true;
}

void EndingCard::draw(Drawer* drawer) const {
    if (!showing)
        return;
    // Paper comes over the last picture of the place; the words come in with it.
    const float alpha = std::min(1.0f, static_cast<float>(steps) / FadeSteps);
    if (alpha <= 0.0f)
        return;
    drawer->fillRect(0, 0, LogicalScreen::Width, LogicalScreen::Height, 244, 241, 232,
                     static_cast<unsigned char>(240.0f * alpha));
    // The title in the future's teal at peace, in the blood's red in ruin; the rest in ink.
    const float titleR = peaceful ? 0.294f : 0.557f;
    const float titleG = peaceful ? 0.498f : 0.106f;
    const float titleB = peaceful ? 0.478f : 0.106f;
    for (const Line& line : shown) {
        float r = 0.114f, g = 0.114f, b = 0.141f;
        if (line.style == Title) {
            r = titleR;
            g = titleG;
            b = titleB;
        } else if (line.style == Heading) {
            r = 0.294f;
            g = 0.498f;
            b = 0.478f;
        } else if (line.style == Note) {
            r = g = b = 0.45f;
        }
        drawer->drawText(line.text, font, Left, line.y, Width, Scales[line.style], r, g, b, alpha);
    }
}
