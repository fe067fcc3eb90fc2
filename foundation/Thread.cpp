/*
 * Runs a worker thread that first waits on a latch, so that the derived object can be completed
 * before Run is called on it. Resume and Stop both open the latch, and the resumed flag decides
 * whether Run is called. Stop also wakes a sleep and then waits for the running flag, which Enter
 * clears once Run is over.
 */
#include "foundation/Thread.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr std::uint32_t kSliceMilliseconds = 100;

thread_local Thread* t_currentThread = nullptr;

int LetExceptionTravel(const std::exception_ptr&) {
    return 0;
}

std::atomic<ThreadExceptionFilter> g_exceptionFilter{LetExceptionTravel};

} // namespace

// The thread member is declared last, so the latch and the flags exist before Enter uses them.
Thread::Thread() : m_thread(&Thread::Enter, this) {}

Thread::~Thread() {
    Stop();
    m_thread.join();
}

void Thread::Resume() {
    // Set before the latch opens, because Enter reads it right after its wait.
    m_resumed = true;
    LetGo();
}

void Thread::Stop() {
    m_stopping = true;
    // A thread that was never resumed is let go so that it can end without running; one that
    // sleeps notices the request at once.
    LetGo();
    Wake();
    while (IsRunning())
        m_running.wait(true);
}

void Thread::LetGo() {
    // The exchange lets only the first caller count down; the latch starts at one and must not go
    // below zero.
    if (!m_letGo.exchange(true))
        m_start.count_down();
}

void Thread::Enter() {
    t_currentThread = this;
    m_start.wait();
    try {
        try {
            if (m_resumed)
                Run();
        } catch (const ThreadTerminatedException&) {
        }
    } catch (...) {
        if (g_exceptionFilter.load()(std::current_exception()) != 1)
            throw;
    }
    m_running = false;
    m_running.notify_all();
}

void Thread::Sleep(std::uint32_t milliseconds) {
    Thread* current = ThreadLocalGetCurrentThread();
    if (current)
        current->SleepFor(milliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void Thread::SleepFor(std::uint32_t milliseconds) {
    ThrowWhenStopping();
    std::uint32_t slice = std::min(milliseconds, kSliceMilliseconds);
    std::uint32_t waited = 0;
    // A sleep of 250 ms waits 100, 100 and 50 ms, then checks the event once more with a zero
    // wait.
    while (!m_wakeEvent.Wait(slice) && waited < milliseconds) {
        waited += slice;
        slice = std::min(milliseconds - waited, kSliceMilliseconds);
        ThrowWhenStopping();
    }
}

void Thread::ThrowWhenStopping() const {
    if (m_stopping)
        throw ThreadTerminatedException();
}

Thread* ThreadLocalGetCurrentThread() {
    return t_currentThread;
}

ThreadExceptionFilter SetThreadExceptionFilter(ThreadExceptionFilter filter) {
    return g_exceptionFilter.exchange(filter);
}
