// A dialogue file of the patients and the people, read by DialogueFile::read.

#include "FuzzCheck.h"
#include "ScratchFolder.h"
#include "SilentOutput.h"
#include "world/DialogueFile.h"

#include <cstdint>
#include <map>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilentOutput::silenceStreams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FilePath file = ScratchFolder::get().write("Fuzzer.txt", data, size);
    std::map<std::string, std::string> dialogue;
    QW_FUZZ_CHECK(DialogueFile::read(file, dialogue));
    QW_FUZZ_CHECK(DialogueFile::speakerName(file) == "Fuzzer");
    for (const auto& pair : dialogue) {
        QW_FUZZ_CHECK(pair.first.size() <= DialogueFile::MaxLineLength);
        QW_FUZZ_CHECK(pair.second.size() <= DialogueFile::MaxLineLength);
    }
    // Every line but the last ends in a line feed, so there are at most (feeds + 2) / 2 pairs.
    size_t feeds = 0;
    for (size_t i = 0; i < size; ++i)
        feeds += data[i] == '\n';
    QW_FUZZ_CHECK(dialogue.size() <= (feeds + 2) / 2);
    return 0;
}
