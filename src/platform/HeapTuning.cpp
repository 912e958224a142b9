#include "platform/HeapTuning.h"

#include <malloc.h>

namespace {

constexpr int LargeBuffer = 128 * 1024; // glibc's own starting threshold

} // namespace

void HeapTuning::returnLargeBuffers() {
    mallopt(M_MMAP_THRESHOLD, LargeBuffer);
}
