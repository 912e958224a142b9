// The counting hook of AllocationCounter.h, and a check that it really counts (a hook that saw
// nothing would make every "no allocation" test pass).
#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>

namespace {
// Plain thread-local integer: needs no construction, so it is safe inside malloc itself.
thread_local long heapOperations = 0;
} // namespace

AllocationCounter::AllocationCounter() : startCount(heapOperations) {}

long AllocationCounter::count() const {
    return heapOperations - startCount;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QW_COUNT_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QW_COUNT_MALLOC 0
#endif
#endif
#ifndef QW_COUNT_MALLOC
#define QW_COUNT_MALLOC 1
#endif

#if QW_COUNT_MALLOC
// glibc's own entry points, so the replacements can hand the work on.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* pointer, size_t size);
extern "C" void __libc_free(void* pointer);

extern "C" void* malloc(size_t size) {
    ++heapOperations;
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) {
    ++heapOperations;
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* pointer, size_t size) {
    ++heapOperations;
    return __libc_realloc(pointer, size);
}

extern "C" void free(void* pointer) {
    if (pointer)
        ++heapOperations;
    __libc_free(pointer);
}
#endif

namespace {
void* allocate(size_t size) {
    ++heapOperations;
    void* pointer = std::malloc(size ? size : 1);
    if (!pointer)
        throw std::bad_alloc();
    return pointer;
}

void* allocateAligned(size_t size, std::align_val_t alignment) {
    ++heapOperations;
    size_t align = static_cast<size_t>(alignment);
    size_t rounded = (size + align - 1) / align * align;
    void* pointer = std::aligned_alloc(align, rounded ? rounded : align);
    if (!pointer)
        throw std::bad_alloc();
    return pointer;
}

void release(void* pointer) {
    if (pointer)
        ++heapOperations;
    std::free(pointer);
}
} // namespace

void* operator new(size_t size) {
    return allocate(size);
}
void* operator new[](size_t size) {
    return allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void operator delete(void* pointer) noexcept {
    release(pointer);
}
void operator delete[](void* pointer) noexcept {
    release(pointer);
}
void operator delete(void* pointer, size_t) noexcept {
    release(pointer);
}
void operator delete[](void* pointer, size_t) noexcept {
    release(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    release(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
    release(pointer);
}
void operator delete(void* pointer, std::align_val_t) noexcept {
    release(pointer);
}
void operator delete[](void* pointer, std::align_val_t) noexcept {
    release(pointer);
}
void operator delete(void* pointer, size_t, std::align_val_t) noexcept {
    release(pointer);
}
void operator delete[](void* pointer, size_t, std::align_val_t) noexcept {
    release(pointer);
}

TEST(AllocationCounter, CountsHeapOperationsOfThisThreadOnly) {
    {
        AllocationCounter counter;
        EXPECT_EQ(counter.count(), 0);
        int* volatile number = new int(7);
        delete number;
        EXPECT_GE(counter.count(), 2);
    }
#if QW_COUNT_MALLOC
    {
        AllocationCounter counter;
        void* volatile block = std::malloc(16);
        std::free(block);
        EXPECT_EQ(counter.count(), 2);
    }
#endif

    std::atomic<int> stage{0};
    std::thread other([&stage] {
        while (stage.load() != 1)
            std::this_thread::yield();
        for (int i = 0; i < 1000; ++i)
            delete new std::string(100, 'x');
        stage.store(2);
    });
    AllocationCounter counter;
    stage.store(1);
    while (stage.load() != 2)
        std::this_thread::yield();
    EXPECT_EQ(counter.count(), 0);
    other.join();
}
