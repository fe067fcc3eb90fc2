#pragma once

#include "foundation/ThreadEvent.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <latch>
#include <thread>

// A worker thread. It is created suspended and runs Run once its owner calls Resume. It stops
// cooperatively: Stop raises a flag that the thread notices at its next Sleep, which then throws
// ThreadTerminatedException and so ends Run quietly. A derived class must stop the thread in its own
// destructor when Run uses the derived object's members.
class Thread {
public:
    // Thrown by value by Sleep when the sleeping thread has been asked to stop.
    class ThreadTerminatedException {};

    Thread();
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void Resume();
    // A suspended thread counts as running.
    bool IsRunning() const { return m_running; }
    // Ends the Sleep in progress on this thread at once, or else the next one.
    void Wake() { m_wakeEvent.Set(); }
    // Asks the thread to stop and waits, without limit, until it has ended.
    void Stop();

    // Sleeps the calling thread. On a Thread the sleep waits in slices of at most 100 ms so that a
    // stop request is noticed, and a wake ends it early; on any other thread it is a plain sleep.
    static void Sleep(std::uint32_t milliseconds);
    // Sleep on the thread's own object, called by that thread.
    void SleepFor(std::uint32_t milliseconds);

protected:
    virtual void Run() = 0;

private:
    void LetGo();
    void Enter();
    void ThrowWhenStopping() const;

    ThreadEvent m_wakeEvent;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_running{true};
    std::atomic<bool> m_resumed{false};
    std::atomic<bool> m_letGo{false};
    std::latch m_start{1};
    std::thread m_thread;
};

// The Thread object of the calling thread; null for the interface thread and every other thread that
// is not a Thread.
Thread* ThreadLocalGetCurrentThread();

// Offered every exception other than ThreadTerminatedException that leaves a thread's Run. Answering 1
// handles it and the thread ends quietly; any other answer lets it travel on and ends the process.
using ThreadExceptionFilter = int (*)(const std::exception_ptr& exception);

// Replaces the process-wide filter (the initial one answers 0) and answers the one it replaced.
ThreadExceptionFilter SetThreadExceptionFilter(ThreadExceptionFilter filter);
