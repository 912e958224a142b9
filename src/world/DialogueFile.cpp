#include "world/DialogueFile.h"

#include "platform/LineReader.h"

#include <iostream>

bool DialogueFile::read(const FilePath& file, std::map<std::string, std::string>& dialogue) {
    // A folder opens on some systems but reads as nothing; it is no dialogue either.
    if (!file.isFile())
        return false;
    LineReader reader(file.getPath(), MaxLineLength);
    if (!reader.isOpen()) {
        std::string refusal = reader.refusal("DialogueFile");
        if (!refusal.empty())
            std::cout << refusal << std::endl;
        return false;
    }
    while (!reader.atEnd()) {
        std::string key = reader.readLine();
        std::string text = reader.readLine();
        dialogue.emplace(key, text); // keeps the first text of a key
    }
    return true;
}

std::string DialogueFile::speakerName(const FilePath& file) {
    return file.getName();
}
