#include "world/Objectives.h"

Objectives& Objectives::getInstance() {
    static Objectives instance;
    return instance;
}

Objectives::Objectives()
    : objectives{{"KillDoctor", false},    {"KillNurse1", false}, {"KillNurse2", false},
                 {"KillTwoNurses", false}, {"Escape", false},     {"PatientsEscape", false},
                 {"UpdateRecords", false}} {}

void Objectives::objectiveAchieved(const std::string& name) {
    if (name == "KillNurse") {
        // Whichever nurse dies first counts as the first.
        if (objectives["KillNurse1"])
            objectives["KillNurse2"] = true;
        else
            objectives["KillNurse1"] = true;
        return;
    }
    objectives[name] = true;
}

int Objectives::getObjectivesScore() const {
    int score = 0;
    for (const auto& entry : objectives)
        if (entry.second)
            ++score;
    return score;
}

std::vector<std::string> Objectives::getAchievedObjectives() const {
    std::vector<std::string> achieved;
    for (const auto& entry : objectives)
        if (entry.second)
            achieved.push_back(entry.first);
    return achieved;
}
