#include "world/Speaker.h"

#include "world/DialogueFile.h"
#include "world/Words.h"

Speaker::Speaker(const FilePath& dialogueFile, const std::string& firstKey)
    : name(DialogueFile::speakerName(dialogueFile)) {
    loadDialogue(dialogueFile);
    key = firstKey;
}

void Speaker::loadDialogue(const FilePath& file) {
    DialogueFile::read(file, dialogue);
}

std::string Speaker::reply(const std::string& word) {
    if (word == Word::Interact)
        return name + "\n  " + dialogue[key];
    if (dialogue.count(word))
        key = word;
    return std::string();
}

bool Speaker::hasLine() const {
    auto found = dialogue.find(key);
    return found != dialogue.end() && !found->second.empty();
}
