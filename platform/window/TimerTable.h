#pragma once

// One thread's timers. A timer is due when the clock reaches its due time; taking its WM_TIMER starts
// the next period from that moment, so a late timer fires once, not once per missed period. Timers
// due at the same moment fire in the order they were set.

#include "platform/window/MessageFilter.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace user {

class TimerTable {
public:
    // As many as a thread may run, as the platform limits its timers.
    static constexpr std::size_t kMaxTimers = 10000;

    // The id SetTimer answers: a window timer's own id (1 for id 0), a thread timer's new id (or the
    // id given when it names a thread timer already running); 0 for a new timer beyond kMaxTimers.
    UINT_PTR Set(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure, std::uint64_t now);
    bool Kill(HWND window, UINT_PTR id);
    void KillAllOf(HWND window);
    void Clear() { m_timers.clear(); }

    // The WM_TIMER of the first due timer the filter takes.
    std::optional<MSG> TakeDue(const MessageFilter& filter, bool remove, std::uint64_t now);
    std::optional<std::uint64_t> NextDue() const;
    bool Runs(HWND window, UINT_PTR id, TIMERPROC procedure) const;
    // Every running timer: its window (null for a thread timer) and its id.
    std::vector<std::pair<HWND, UINT_PTR>> List() const;

private:
    struct Timer {
        HWND window;
        UINT_PTR id;
        UINT elapse;
        TIMERPROC procedure;
        std::uint64_t due;
        std::uint64_t sequence;
    };

    Timer* FindTimer(HWND window, UINT_PTR id);
    UINT_PTR NewThreadTimerId() const;

    std::vector<Timer> m_timers;
    std::uint64_t m_sequence = 0;
};

} // namespace user
