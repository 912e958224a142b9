// A data folder of 20,000 entries, as a careless package or a user's experiment can leave one:
// the game's walk of a folder (count, then every entry by index) and the item factory over
// 20,000 definitions, against one bare listing of the same folder (readdir and sort). A walk
// must cost about one listing, not one listing per entry.

#include "Benchmarks.h"
#include "TempDir.h"

#include "platform/FilePath.h"
#include "world/ItemFactory.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const int Entries = 20000;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A folder of item definitions "Item00000.txt" and on, each a name, a place and one use.
const TempDir& folderOfDefinitions() {
    static TempDir dir;
    static bool made = false;
    if (!made) {
        for (int i = 0; i < Entries; ++i) {
            char stem[16];
            std::snprintf(stem, sizeof stem, "Item%05d", i);
            std::ofstream(dir.file(std::string(stem) + ".txt"))
                << stem << "\nFloor1\nPoke Patient\n";
        }
        made = true;
    }
    return dir;
}

size_t bareListing(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    while (dirent* entry = dir ? readdir(dir) : nullptr)
        names.emplace_back(entry->d_name);
    if (dir)
        closedir(dir);
    std::sort(names.begin(), names.end());
    return names.size();
}

void listingBenchmark(benchmark::State& state) {
    const std::string path = folderOfDefinitions().path();
    double bare = 0, walk = 0, factory = 0;
    int runs = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(bareListing(path));
        bare += secondsSince(start);

        start = Clock::now();
        FilePath folder(path);
        int n = folder.getNumChildren();
        size_t characters = 0;
        for (int i = 0; i < n; ++i)
            characters += folder.getChild(i).getPath().size();
        benchmark::DoNotOptimize(characters);
        walk += secondsSince(start);

        start = Clock::now();
        ItemFactory items{FilePath(path)};
        std::multimap<std::string, Interaction> interactions;
        items.getInteractions(interactions);
        benchmark::DoNotOptimize(interactions.size());
        factory += secondsSince(start);

        state.SetIterationTime(walk / (runs + 1));
        ++runs;
    }
    state.counters["bare_ms"] = 1000 * bare / runs;
    state.counters["walk_ms"] = 1000 * walk / runs;
    state.counters["factory_ms"] = 1000 * factory / runs;
}

} // namespace

void registerListingBenchmark(int runs) {
    benchmark::RegisterBenchmark("Listing/20000_entries", listingBenchmark)
        ->Iterations(runs)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}
