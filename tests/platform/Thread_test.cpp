#include "platform/CriticalSection.h"
#include "platform/FatalError.h"
#include "platform/Thread.h"

#include <SDL/SDL.h>
#include <atomic>
#include <dirent.h>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

class CountingThread : public Thread {
  public:
    ~CountingThread() override { stop = true; }
    bool run() override {
        runs.fetch_add(1);
        while (!stop)
            SDL_Delay(1);
        return true;
    }
    std::atomic<int> runs{0};
    std::atomic<bool> stop{false};
};

class AddingThread : public Thread {
  public:
    AddingThread(CriticalSection& lock, long& total) : lock(lock), total(total) {}
    bool run() override {
        for (int i = 0; i < 100000; ++i) {
            lock.lock();
            ++total;
            lock.unlock();
        }
        done = true;
        return true;
    }
    std::atomic<bool> done{false};

  private:
    CriticalSection& lock;
    long& total;
};

// The threads of this process as the kernel lists them. A thread is listed from the moment its
// creation returns, so the count tells how many a call started without waiting for them to run.
int threadsOfThisProcess() {
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.')
                ++count;
        closedir(tasks);
    }
    return count;
}

} // namespace

TEST(Thread, StartingTwiceStartsOneThread) {
    auto thread = std::make_unique<CountingThread>();
    const int before = threadsOfThisProcess();
    EXPECT_FALSE(thread->isStarted());
    thread->startThread(thread.get());
    EXPECT_EQ(threadsOfThisProcess(), before + 1);
    thread->startThread(thread.get());
    EXPECT_EQ(threadsOfThisProcess(), before + 1) << "the second start must start nothing";
    EXPECT_TRUE(thread->isStarted());
    while (thread->runs.load() == 0)
        SDL_Delay(1);
    thread->stop = true; // the body must end before the base waits for it
    thread.reset();
    EXPECT_EQ(threadsOfThisProcess(), before) << "the destructor waits for its thread";
}

TEST(CriticalSection, SerialisesItsHolders) {
    CriticalSection lock;
    long total = 0;
    {
        AddingThread a(lock, total), b(lock, total);
        a.startThread(&a);
        b.startThread(&b);
        // The body must end before the base waits for it: a thread that only starts once the
        // subclass is destroyed would call a pure virtual run().
        while (!a.done || !b.done)
            SDL_Delay(1);
    } // both joined here
    EXPECT_EQ(total, 200000);
    EXPECT_TRUE(lock.lock());
    lock.unlock();
}

TEST(FatalError, DisplaysItsMessageOnALine) {
    std::ostringstream captured;
    std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
    FatalError("Could not initialise SDL: no display").display();
    FatalError("").display();
    std::cout.rdbuf(old);
    EXPECT_EQ(captured.str(), "Could not initialise SDL: no display\n\n");
    EXPECT_EQ(FatalError("x").getExitStatus(), 1);
    EXPECT_EQ(FatalError("\n", 0).getExitStatus(), 0);
}
