#pragma once

// The benchmark groups, registered by main in the order they run. Each reports its figures as
// counters, which the closing table reads.
void registerFrameBenchmarks(int frames);
void registerSimulationBenchmark(int frames);
void registerAudioBenchmark(int blocks, int passes);
void registerDecodeBenchmark(int runs);
void registerStartupBenchmark(int runs);
void registerReplayBenchmark(int digests);
void registerListingBenchmark(int runs);

// The start-up measured in a fresh process: main runs this when given --startup-child, and
// the start-up benchmark reads what it prints.
int runStartupChild();
