#include "world/Objectives.h"

#include "world/Words.h"

Objectives& Objectives::getInstance() {
    static Objectives instance;
    return instance;
}

Objectives::Objectives()
    : objectives{{Goal::KillDoctor, false},   {Goal::KillNurse1, false},
                 {Goal::KillNurse2, false},   {Goal::KillTwoNurses, false},
                 {Goal::Escape, false},       {Goal::PatientsEscape, false},
                 {Goal::UpdateRecords, false}} {}

void Objectives::objectiveAchieved(const std::string& name) {
    if (name == Goal::KillNurse) {
        // Whichever nurse dies first counts as the first.
        if (objectives[Goal::KillNurse1])
            objectives[Goal::KillNurse2] = true;
        else
            objectives[Goal::KillNurse1] = true;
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
