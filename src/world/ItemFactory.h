#pragma once

#include "platform/FilePath.h"
#include "world/Interaction.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Item;

// Reads the item definitions of the "items" folder: "<stem>.txt" (name, place keyword, then one
// interaction per line) beside the picture "<stem>.png". Hands the definitions out in random
// order as placed items, each at most once, and collects all their interactions.
class ItemFactory {
  public:
    // The "items" folder of the data files folder.
    ItemFactory();
    explicit ItemFactory(const FilePath& itemsFolder);

    // Adds (stem, interaction) for every interaction line of every definition still listed,
    // in list order; stems whose ".txt" has gone are skipped. The list is left as it is.
    void getInteractions(std::multimap<std::string, Interaction>& out) const;

    // Draws one of the remaining definitions and removes it from the list. Null when its ".txt"
    // or ".png" is missing, or when no definitions are left.
    std::unique_ptr<Item> getRandomItem();

    // The top-left of an item's box for a place keyword, asked as a pair, X first. The nurses'
    // station and the cupboard hand out their free spots at random, each once; a keyword with
    // no spot left, or an unknown one, gives (0, 0).
    float getPositionX(const std::string& place);
    float getPositionY(const std::string& place);

    const std::vector<std::string>& getItemNames() const { return itemNames; }

  private:
    // Free spots of a keyword with several, x and y in parallel; pick is the index drawn by the
    // last takeX, which takeY then takes the partner of.
    struct Spots {
        std::vector<float> x, y;
        int pick = 0;
        float takeX();
        float takeY();
    };

    Spots* sharedSpots(const std::string& place);

    FilePath folder;
    std::vector<std::string> itemNames;
    Spots station;
    Spots cupboard;
};
