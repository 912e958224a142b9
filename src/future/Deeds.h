#pragma once

#include "world/Words.h"

// The seven deeds of the ward as the future tells them: in the order the ending card lists
// them, and how many it takes before the future turns peaceful.
namespace Deeds {
inline constexpr int Count = 7;
inline constexpr const char* Goals[Count] = {
    Goal::KillNurse1, Goal::KillNurse2,     Goal::KillDoctor,   Goal::KillTwoNurses,
    Goal::Escape,     Goal::PatientsEscape, Goal::UpdateRecords};
// A return from the ward with more deeds done than this finds the square at peace.
inline constexpr int PeacefulAbove = 3;
inline bool isPeaceful(int score) {
    return score > PeacefulAbove;
}
} // namespace Deeds
