#pragma once

#include <set>
#include <string>
#include <vector>

// Which item of the ward serves which deed: the assignment that reaches the most wanted
// objectives; of equals, the one with fewer deeds and without the locked cupboard. Each copy of
// an item serves one deed; what lies in the cupboard needs an item that unlocks it as well.
class DeedChoice {
  public:
    // The deeds that items serve, by the interaction that does them.
    enum Deed { Poison, Seal, Bar, KillPair, TV, LogIn, DeedCount };
    struct Line {
        const char* word;
        const char* target;
    };
    static const Line Lines[DeedCount];
    static const Line UnlockLine;

    // An item of the ward as the planner sees it: how many of that name lie there, and
    // whether in the locked cupboard.
    struct WardItem {
        std::string name;
        int copies;
        bool inCupboard;
    };

    static DeedChoice best(const std::vector<WardItem>& items, const std::set<std::string>& wanted);

    // The index in the items of the one that does each deed, -1 for a deed left undone.
    int deed[DeedCount];
    // The one that opens the cupboard, -1 when nothing is needed from it.
    int unlock = -1;
    // The wanted objectives reached, in byte order.
    std::vector<std::string> reached;

  private:
    // Every objective that a set of deeds achieves.
    static std::set<std::string> reachedBy(const bool deeds[DeedCount]);
};
