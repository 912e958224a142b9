#pragma once

#include "platform/FilePath.h"

#include <map>
#include <string>

// The talking half of a patient or a person of the future: a name and a keyed dialogue file
// (named after the speaker), with a current key that any of the file's keys can replace.
class Speaker {
  public:
    Speaker(const FilePath& dialogueFile, const std::string& firstKey);

    // Reads the file's key and text pairs; a file that cannot be read leaves no dialogue.
    void loadDialogue(const FilePath& file);

    // "Interact" answers with the name and the text of the current key; any other word that is
    // one of the keys becomes the current key (answered with nothing).
    std::string reply(const std::string& word);

    const std::string& getName() const { return name; }
    const std::string& getKey() const { return key; }
    // Whether the current key has words to say.
    bool hasLine() const;

  private:
    std::string name;
    std::map<std::string, std::string> dialogue;
    std::string key;
};
