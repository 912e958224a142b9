#pragma once

// How the C library's allocator is told to treat the game's big, short-lived buffers.
class HeapTuning {
  public:
    // Start-up decodes every picture into a buffer and pads it into another before the driver
    // copies it; each is freed a moment later. glibc raises its mmap threshold to the size of
    // the first such buffer freed, after which they all come from the heap and leave holes that
    // stay resident (about a third of the textures' size). A fixed threshold keeps them mapped
    // and gives them back on free. Call once, first thing, before any thread starts.
    static void returnLargeBuffers();
};
