#include "world/Interaction.h"

Interaction Interaction::parse(const std::string& line) {
    std::string::size_type space = line.find(' ');
    if (space == std::string::npos)
        return Interaction{line, line};
    return Interaction{line.substr(space + 1), line.substr(0, space)};
}
