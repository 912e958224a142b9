#include "DeedChoice.h"

#include "world/ItemFactory.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>

const DeedChoice::Line DeedChoice::Lines[DeedCount] = {
    {"Poison", "CoffeeMachine"}, {"Seal", "DoctorGrate"}, {"Bar", "DoctorDoor"},
    {"Kill", "TwoNurses"},       {"PlugIn", "TV"},        {"LogIn", "Computer"},
};
const DeedChoice::Line DeedChoice::UnlockLine = {"Unlock", "CupboardDoor"};

// What a set of deeds achieves: the poison kills both nurses at the tea break, the taped grate
// and the barred door kill the doctor, a dead pair (or the television, which draws them out
// and opens the doors) lets the player out, and with all three of the staff dead and the doors
// standing open the patients leave.
std::set<std::string> DeedChoice::reachedBy(const bool deeds[DeedCount]) {
    std::set<std::string> reached;
    bool trap = deeds[Seal] && deeds[Bar];
    bool out = deeds[KillPair] || deeds[TV];
    if (deeds[Poison]) {
        reached.insert("KillNurse1");
        reached.insert("KillNurse2");
    }
    if (trap)
        reached.insert("KillDoctor");
    if (deeds[KillPair])
        reached.insert("KillTwoNurses");
    if (out)
        reached.insert("Escape");
    if (deeds[LogIn])
        reached.insert("UpdateRecords");
    if (deeds[Poison] && trap && out)
        reached.insert("PatientsEscape");
    return reached;
}

DeedChoice DeedChoice::best(const std::vector<WardItem>& items,
                            const std::set<std::string>& wanted) {
    std::multimap<std::string, Interaction> interactions;
    ItemFactory().getInteractions(interactions);
    auto serves = [&](const std::string& name, const Line& line) {
        auto range = interactions.equal_range(name);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second.targetName == line.target)
                return it->second.messageWord == line.word; // the first for a target counts
        return false;
    };
    const int n = static_cast<int>(items.size());
    std::vector<std::vector<bool>> can(n, std::vector<bool>(DeedCount));
    std::vector<bool> unlocks(n);
    for (int i = 0; i < n; ++i) {
        for (int d = 0; d < DeedCount; ++d)
            can[i][d] = serves(items[i].name, Lines[d]);
        unlocks[i] = serves(items[i].name, UnlockLine);
    }

    DeedChoice best;
    std::fill(std::begin(best.deed), std::end(best.deed), -1);
    int bestScore = -1, bestDeeds = 0;
    bool bestCupboard = false;
    std::vector<int> left(n);
    for (int i = 0; i < n; ++i)
        left[i] = items[i].copies;
    DeedChoice trial;
    std::function<void(int)> search = [&](int d) {
        if (d == DeedCount) {
            bool deeds[DeedCount];
            int deedCount = 0;
            bool cupboard = false;
            for (int k = 0; k < DeedCount; ++k) {
                deeds[k] = trial.deed[k] >= 0;
                deedCount += deeds[k];
                cupboard = cupboard || (deeds[k] && items[trial.deed[k]].inCupboard);
            }
            trial.unlock = -1;
            if (cupboard) {
                for (int i = 0; i < n && trial.unlock < 0; ++i)
                    if (unlocks[i] && !items[i].inCupboard && left[i] > 0)
                        trial.unlock = i;
                if (trial.unlock < 0)
                    return; // what lies in the locked cupboard is out of reach
            }
            std::vector<std::string> reached;
            for (const std::string& name : reachedBy(deeds))
                if (wanted.count(name))
                    reached.push_back(name);
            int score = static_cast<int>(reached.size());
            bool better =
                score > bestScore ||
                (score == bestScore &&
                 (deedCount < bestDeeds || (deedCount == bestDeeds && bestCupboard && !cupboard)));
            if (better) {
                best = trial;
                best.reached = reached;
                bestScore = score;
                bestDeeds = deedCount;
                bestCupboard = cupboard;
            }
            return;
        }
        trial.deed[d] = -1;
        search(d + 1);
        for (int i = 0; i < n; ++i) {
            if (!can[i][d] || left[i] == 0)
                continue;
            --left[i];
            trial.deed[d] = i;
            search(d + 1);
            ++left[i];
        }
        trial.deed[d] = -1;
    };
    search(0);
    return best;
}