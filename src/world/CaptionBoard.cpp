#include "world/CaptionBoard.h"

#include "assets/EmbeddedImages.h"
#include "drawing/Drawer.h"
#include "drawing/DrawerCache.h"
#include "drawing/LogicalScreen.h"
#include "world/DialogueFile.h"
#include "world/EmbeddedImage.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr char ItemMark[] = "{item}";
// The dialogue's text-box picture, squeezed to the band: the same paper and rim. Its paper
// fills the picture's width and the top PaperHeight of its height.
constexpr float BackWidth = 1024.0f;
constexpr float PaperHeight = 195.0f;
// The dialogue's font, a little smaller: the line is a remark, not a speech.
constexpr float FontSize = 32.0f;
constexpr float TextScale = 0.8f;
constexpr float TextInset = 24.0f;
// The text's top below the paper's; the font's lines stand LineHeight apart and the last one
// takes LastLine.
constexpr float TextTop = 12.0f;
constexpr float LineHeight = 42.0f;
constexpr float LastLine = 30.0f;

int lineCount(const std::string& text) {
    int lines = text.empty() ? 0 : 1;
    for (char c : text)
        lines += c == '\n' ? 1 : 0;
    return lines;
}

} // namespace

CaptionBoard::CaptionBoard(const FilePath& dataFolder) {
    DialogueFile::read(dataFolder.getChild("captions").getChild("captions.txt"), words);
}

std::string CaptionBoard::wordsFor(const Happenings::Caption& caption) const {
    auto found = words.find(caption.name);
    if (found == words.end() || found->second.empty()) {
        if (toldMissing.insert(caption.name).second)
            std::printf("CaptionBoard: No words for the caption \"%s\".\n", caption.name.c_str());
        return std::string();
    }
    std::string said = found->second;
    for (std::size_t at = said.find(ItemMark); at != std::string::npos;
         at = said.find(ItemMark, at + caption.item.size()))
        said.replace(at, sizeof ItemMark - 1, caption.item);
    return said;
}

void CaptionBoard::show(const std::vector<Happenings::Caption>& captions) {
    std::string shown;
    for (const Happenings::Caption& caption : captions) {
        const std::string said = wordsFor(caption);
        if (said.empty())
            continue;
        if (!shown.empty())
            shown += '\n';
        shown += said;
    }
    if (shown.empty())
        return;
    text = shown;
    stepsLeft = ShowSteps;
}

void CaptionBoard::step() {
    if (stepsLeft <= 0)
        return;
    --stepsLeft;
    if (stepsLeft == 0)
        text.clear();
}

void CaptionBoard::clear() {
    text.clear();
    stepsLeft = 0;
}

void CaptionBoard::loadTextures(Drawer* drawer) {
    backImage = EmbeddedImage::load(drawer, Images::textback_png, Images::textback_pngSize);
    font = DrawerCache::font(drawer, "Georgia.ttf", FontSize);
}

Box CaptionBoard::placeFor(const std::vector<Box>& keepClear) const {
    const float x = (LogicalScreen::Width - Width) / 2;
    const int lines = std::max(1, lineCount(text));
    const float height = 2 * TextTop + LineHeight * static_cast<float>(lines - 1) + LastLine;
    const Box top(x, Margin, Width, height);
    const Box bottom(x, LogicalScreen::Height - Margin - height, Width, height);
    for (const Box& band : {top, bottom}) {
        bool clear = true;
        for (const Box& keep : keepClear)
            clear = clear && !band.overlaps(keep);
        if (clear)
            return band;
    }
    return top;
}

void CaptionBoard::draw(Drawer* drawer, const std::vector<Box>& keepClear) const {
    if (text.empty())
        return;
    const Box band = placeFor(keepClear);
    drawer->drawImage(backImage, band.x, band.y, band.width / BackWidth, band.height / PaperHeight);
    drawer->drawText(text, font, band.x + TextInset, band.y + TextTop, band.width - 2 * TextInset,
                     TextScale, 0, 0, 0, 1);
}
