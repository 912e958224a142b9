/*
 * Counts heap allocations and lock calls per thread by standing in for the global operator new and
 * the C library's lock functions. Each replacement passes through countAllocation() or
 * countLock(), which add to the calling thread's own counters only while that thread is between
 * begin() and end(). Allocations then go to malloc or aligned_alloc, and lock calls go to the next
 * definition of the same name, found with dlsym. A static object makes those lookups before main()
 * starts.
 */
#include "ThreadActivity.h"

#include <cstdlib>
#include <dlfcn.h>
#include <new>

// No threading header is included here: the replacements below are declared with plain pointer
// parameters, which the C linkage makes interchangeable with the library's own declarations.

namespace {

// Each thread has its own copy, so counting needs neither a lock nor an atomic, and work on other
// threads does not show up in a measurement.
struct Counts {
    bool watching;
    long allocations;
    long locks;
};

// Constant-initialised, so reading it from operator new allocates nothing.
thread_local Counts counts = {false, 0, 0};

inline void countAllocation() {
    if (counts.watching)
        ++counts.allocations;
}

inline void countLock() {
    if (counts.watching)
        ++counts.locks;
}

// RTLD_NEXT searches the libraries after this one in the lookup order, so it finds the real
// function and not the wrapper of the same name; a plain lookup could lead the wrapper back to
// itself. The pointer is kept in the caller's static variable, so later calls skip dlsym.
template <typename Function> Function next(Function& cached, const char* name) {
    if (!cached)
        cached = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    return cached;
}

void* allocate(std::size_t size) {
    countAllocation();
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // give a real pointer even for size 0. One byte is asked for instead.
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    countAllocation();
    std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc is given a size that is a multiple of the alignment, so the size is rounded
    // up: 100 bytes at alignment 64 become 163 / 64 * 64 = 128. Size 0 rounds to 0, and one whole
    // alignment unit is requested in its place.
    std::size_t rounded = (size + align - 1) / align * align;
    void* p = std::aligned_alloc(align, rounded ? rounded : align);
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace

// Starts again from zero, so a second begin() on the same thread discards the earlier totals. The
// flag is set last, once both counters are clear.
void ThreadActivity::begin() {
    counts.allocations = 0;
    counts.locks = 0;
    counts.watching = true;
}

// Only stops the counting. The totals stay readable through allocations() and locks() on this same
// thread until its next begin().
void ThreadActivity::end() {
    counts.watching = false;
}

long ThreadActivity::allocations() {
    return counts.allocations;
}

long ThreadActivity::locks() {
    return counts.locks;
}

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
// The nothrow forms report failure by returning null, so they call malloc directly and not
// allocate(), which throws.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    countAllocation();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    countAllocation();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
// Every form of delete can end in free() because every form of new above takes its memory from
// malloc or aligned_alloc, and free() accepts both. Changing the source of one kind of allocation
// means changing its matching deletes as well.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

// Every way of taking a lock that the game or its libraries use: SDL's semaphores (sem_wait and
// friends), std::mutex and SDL's mutexes (pthread_mutex_lock), and the rarer kinds.
extern "C" {

typedef int (*OneArgument)(void*);
typedef int (*TwoArguments)(void*, const void*);
typedef int (*ThreeArguments)(void*, int, const void*);

// Each real function is looked up once, on first use; dlsym is slow enough to show as a
// worst-case block if the first lookup fell inside a measured one, so the program also looks
// them all up at start (the calls below with a null lock, which only resolve).
#define QW_COUNTED_LOCK_1(name)                                                                    \
    static OneArgument real_##name = nullptr;                                                      \
    int name(void* lock) {                                                                         \
        OneArgument real = next(real_##name, #name);                                               \
        if (!lock)                                                                                 \
            return 0;                                                                              \
        countLock();                                                                               \
        return real(lock);                                                                         \
    }
// The same wrapper for functions that also take a time limit. The count goes up before the real
// call, so an attempt that times out or finds the lock taken is counted too.
#define QW_COUNTED_LOCK_2(name)                                                                    \
    static TwoArguments real_##name = nullptr;                                                     \
    int name(void* lock, const void* time) {                                                       \
        TwoArguments real = next(real_##name, #name);                                              \
        if (!lock)                                                                                 \
            return 0;                                                                              \
        countLock();                                                                               \
        return real(lock, time);                                                                   \
    }

QW_COUNTED_LOCK_1(sem_wait)
QW_COUNTED_LOCK_1(sem_trywait)
QW_COUNTED_LOCK_2(sem_timedwait)
QW_COUNTED_LOCK_1(pthread_mutex_lock)
QW_COUNTED_LOCK_1(pthread_mutex_trylock)
QW_COUNTED_LOCK_2(pthread_mutex_timedlock)
QW_COUNTED_LOCK_1(pthread_rwlock_rdlock)
QW_COUNTED_LOCK_1(pthread_rwlock_wrlock)
QW_COUNTED_LOCK_1(pthread_rwlock_tryrdlock)
QW_COUNTED_LOCK_1(pthread_rwlock_trywrlock)
QW_COUNTED_LOCK_1(pthread_spin_lock)
QW_COUNTED_LOCK_1(pthread_spin_trylock)

static ThreeArguments real_sem_clockwait = nullptr;
// Written out by hand because the clock argument fits neither macro; the steps are the same.
int sem_clockwait(void* lock, int clock, const void* time) {
    ThreeArguments real = next(real_sem_clockwait, "sem_clockwait");
    if (!lock)
        return 0;
    countLock();
    return real(lock, clock, time);
}
}

namespace {

// A null lock makes each wrapper look up its real function and return 0 before counting or locking
// anything. A wrapper added above needs its call here too, or its dlsym lookup falls on the first
// real use.
struct ResolveAtStart {
    ResolveAtStart() {
        sem_wait(nullptr);
        sem_trywait(nullptr);
        sem_timedwait(nullptr, nullptr);
        sem_clockwait(nullptr, 0, nullptr);
        pthread_mutex_lock(nullptr);
        pthread_mutex_trylock(nullptr);
        pthread_mutex_timedlock(nullptr, nullptr);
        pthread_rwlock_rdlock(nullptr);
        pthread_rwlock_wrlock(nullptr);
        pthread_rwlock_tryrdlock(nullptr);
        pthread_rwlock_trywrlock(nullptr);
        pthread_spin_lock(nullptr);
        pthread_spin_trylock(nullptr);
    }
} resolveAtStart;

} // namespace
