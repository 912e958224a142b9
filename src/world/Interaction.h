#pragma once

#include <string>

// One use of an item, from a definition line "<word> <target>": the word the item sends to
// objects whose getName() is targetName.
struct Interaction {
    std::string targetName;
    std::string messageWord;

    // The word is everything before the first space, the target everything after it (further
    // spaces included). A line without a space gives the whole line as both; an empty line
    // gives an interaction that matches no target.
    static Interaction parse(const std::string& line);
};
