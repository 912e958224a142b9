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
void registerLoopBenchmark(int frames);

// The start-up measured in a fresh process: main runs this when given --startup-child, and
// the start-up benchmark reads what it prints.
int runStartupChild();

// The floor of the loop benchmark: main runs this when given --floor-child width height, and
// draws one opaque full-screen picture a frame until it is asked to end.
int runFloorChild(int width, int height);
