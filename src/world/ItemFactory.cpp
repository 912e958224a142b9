#include "world/ItemFactory.h"

#include "platform/LineReader.h"
#include "platform/Random.h"
#include "world/Item.h"

#include <iostream>

namespace {

struct FixedSpot {
    const char* place;
    float x, y;
};

constexpr FixedSpot FixedSpots[] = {
    {"Floor1", 780, 220}, {"Floor2", 326, 346},  {"Floor3", 156, 626},    {"Floor4", 1032, 618},
    {"Floor5", 102, 156}, {"Floor6", 1121, 729}, {"FruitBowl", 381, 581},
};

const FixedSpot* findFixedSpot(const std::string& place) {
    for (const FixedSpot& spot : FixedSpots)
        if (place == spot.place)
            return &spot;
    return nullptr;
}

// Item draws keep the five nines they were first made with.
constexpr float FiveNines = 0.99999f;

} // namespace

float ItemFactory::Spots::takeX() {
    if (x.empty()) {
        pick = -1; // the partner y is then 0 too
        return 0.0f;
    }
    pick = Random::getGlobal().nextIndex(x.size(), FiveNines);
    float value = x[pick];
    x.erase(x.begin() + pick);
    return value;
}

float ItemFactory::Spots::takeY() {
    if (pick < 0 || pick >= static_cast<int>(y.size()))
        return 0.0f;
    float value = y[pick];
    y.erase(y.begin() + pick);
    return value;
}

ItemFactory::ItemFactory() : ItemFactory(FilePath::getDataFilesDir().getChild("items")) {}

ItemFactory::ItemFactory(const FilePath& itemsFolder) : folder(itemsFolder) {
    int n = folder.getNumChildren();
    for (int i = 0; i < n; ++i) {
        FilePath entry = folder.getChild(i);
        // Taken on the extension alone; a missing picture shows only when handed out.
        if (entry.getExtension() == "txt")
            itemNames.push_back(entry.getName());
    }
    station.x = {860, 585, 740};
    station.y = {580, 585, 580};
    cupboard.x = {1219, 1219};
    cupboard.y = {591, 638};
}

void ItemFactory::getInteractions(std::multimap<std::string, Interaction>& out) const {
    for (const std::string& stem : itemNames) {
        FilePath definition = folder.getChild(stem + ".txt");
        if (!definition.isFile())
            continue;
        LineReader reader(definition.getPath());
        if (!reader.isOpen()) {
            std::string refusal = reader.refusal("ItemFactory");
            if (!refusal.empty())
                std::cout << refusal << std::endl;
            continue;
        }
        reader.readLine(); // name
        reader.readLine(); // place
        // A final line break yields one more, empty, interaction; it matches no target.
        while (!reader.atEnd())
            out.emplace(stem, Interaction::parse(reader.readLine()));
    }
}

std::unique_ptr<Item> ItemFactory::getRandomItem() {
    if (itemNames.empty())
        return nullptr;
    int i = Random::getGlobal().nextIndex(itemNames.size(), FiveNines);
    FilePath definition = folder.getChild(itemNames[i] + ".txt");
    FilePath picture = folder.getChild(itemNames[i] + ".png");
    std::unique_ptr<Item> item;
    // Both must be regular files of their kind's size: a FIFO or a device in their place would
    // stall the start. Said in one line; a missing file stays unsaid, as before.
    RegularFile text(definition.getPath(), RegularFile::TextLimit);
    RegularFile image(picture.getPath(), RegularFile::PictureLimit);
    for (const RegularFile* file : {&text, &image})
        if (file->isRefused())
            std::cout << "ItemFactory: Skipped " << (file == &text ? definition : picture).getPath()
                      << ": " << file->reason() << "." << std::endl;
    if (text.isOpen() && image.isOpen()) {
        LineReader reader(definition.getPath());
        std::string name = reader.readLine();
        std::string place = reader.readLine();
        float x = getPositionX(place);
        float y = getPositionY(place);
        item = std::make_unique<Item>(name, picture.getPath(), x, y);
    }
    // Used up either way, so no definition is handed out twice.
    itemNames.erase(itemNames.begin() + i);
    return item;
}

// The place keywords of the item files that hand out several spots.
ItemFactory::Spots* ItemFactory::sharedSpots(const std::string& place) {
    if (place == "NursesStation")
        return &station;
    if (place == "Cupboard")
        return &cupboard;
    return nullptr;
}

float ItemFactory::getPositionX(const std::string& place) {
    if (const FixedSpot* spot = findFixedSpot(place))
        return spot->x;
    Spots* spots = sharedSpots(place);
    return spots ? spots->takeX() : 0.0f;
}

float ItemFactory::getPositionY(const std::string& place) {
    if (const FixedSpot* spot = findFixedSpot(place))
        return spot->y;
    Spots* spots = sharedSpots(place);
    return spots ? spots->takeY() : 0.0f;
}
