// Item definitions of the "items" folder, read by ItemFactory. The input holds up to three
// definitions separated by NUL bytes, so that the fuzzer can also make more items ask for the
// cupboard's two spots (or the nurses' station's three) than there are.

#include "FuzzCheck.h"
#include "ScratchFolder.h"
#include "SilentOutput.h"
#include "platform/Random.h"
#include "world/Item.h"
#include "world/ItemFactory.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

const int Definitions = 3;
std::string folder;

std::string stem(int i) {
    return "Fuzz" + std::to_string(i);
}

// Listing the folder finds the same three stems whatever the input, so it is done once and every
// execution starts from a copy; the listing would otherwise be most of the time spent.
const ItemFactory* listed = nullptr;

// What each definition file holds now; a file is rewritten only when its part of the input
// differs, since most mutations change one definition.
std::string written[Definitions];

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilentOutput::silenceStreams();
    ScratchFolder& scratch = ScratchFolder::get();
    folder = scratch.makeFolder("items");
    for (int i = 0; i < Definitions; ++i) {
        scratch.write("items/" + stem(i) + ".txt", "", 0);
        // The factory only checks that a picture is there; it never decodes it.
        scratch.write("items/" + stem(i) + ".png", "", 0);
    }
    listed = new ItemFactory(FilePath(folder));
    QW_FUZZ_CHECK(listed->getItemNames().size() == Definitions);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    size_t start = 0;
    for (int i = 0; i < Definitions; ++i) {
        size_t end = size;
        if (i + 1 < Definitions && start < size)
            if (const void* nul = std::memchr(text + start, '\0', size - start))
                end = static_cast<const char*>(nul) - text;
        std::string definition = start < size ? std::string(text + start, end - start) : "";
        if (definition != written[i]) {
            ScratchFolder::get().write("items/" + stem(i) + ".txt", definition.data(),
                                       definition.size());
            written[i] = definition;
        }
        start = end + 1;
    }

    // The same draws for the same input, so that a crash replays.
    Random::getGlobal().setCounter(12345);
    ItemFactory factory = *listed;

    std::multimap<std::string, Interaction> interactions;
    factory.getInteractions(interactions);
    std::set<std::string> stems;
    for (int i = 0; i < Definitions; ++i)
        stems.insert(stem(i));
    for (const auto& entry : interactions) {
        QW_FUZZ_CHECK(stems.count(entry.first) == 1);
        // The word and the target share one line of at most 1023 characters.
        QW_FUZZ_CHECK(entry.second.messageWord.size() <= 1023);
        QW_FUZZ_CHECK(entry.second.targetName.size() <= 1023);
    }

    for (int i = 0; i < Definitions; ++i) {
        std::unique_ptr<Item> item = factory.getRandomItem();
        QW_FUZZ_CHECK(item != nullptr);
        QW_FUZZ_CHECK(item->getName().size() <= 1023);
        // Every place, known or not, and every spot, free or used up, is on the screen.
        QW_FUZZ_CHECK(item->getX() >= 0.0f && item->getX() <= 1280.0f);
        QW_FUZZ_CHECK(item->getY() >= 0.0f && item->getY() <= 800.0f);
    }
    QW_FUZZ_CHECK(factory.getItemNames().empty());
    QW_FUZZ_CHECK(factory.getRandomItem() == nullptr);
    return 0;
}
