/*
 * Keeps a thread's timers in an unsorted list and turns a due one into a WM_TIMER message. Set
 * computes the due time from the caller's clock value, TakeDue searches for the earliest due timer
 * and moves it on by one period, and NextDue gives the earliest due time, if there is one. Window
 * and id together name a timer, with a null window for thread timers.
 */
#include "platform/window/TimerTable.h"

#include "platform/window/UserMessages.h"

#include <algorithm>

namespace user {

TimerTable::Timer* TimerTable::FindTimer(HWND window, UINT_PTR id) {
    const auto found = std::find_if(m_timers.begin(), m_timers.end(), [&](const Timer& timer) {
        return timer.window == window && timer.id == id;
    });
    return found == m_timers.end() ? nullptr : &*found;
}

// Finds the lowest free id from 1: with thread timers 1, 2 and 4 running the answer is 3.
UINT_PTR TimerTable::NewThreadTimerId() const {
    UINT_PTR id = 1;
    while (std::any_of(m_timers.begin(), m_timers.end(),
                       [id](const Timer& timer) { return !timer.window && timer.id == id; }))
        ++id;
    return id;
}

UINT_PTR TimerTable::Set(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure, std::uint64_t now) {
    elapse = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    Timer* existing = FindTimer(window, id);
    // At the limit a running timer can still be set again.
    if (!existing && m_timers.size() >= kMaxTimers)
        return 0;
    if (!window && !existing)
        id = NewThreadTimerId();
    // An existing timer is overwritten whole, so its period starts anew: set at 1000 with 50, it
    // is due at 1050, and its new sequence number puts it behind timers already set for that
    // moment.
    const Timer timer{window, id, elapse, procedure, now + elapse, ++m_sequence};
    if (existing)
        *existing = timer;
    else
        m_timers.push_back(timer);
    return window && id == 0 ? 1 : id;
}

std::vector<std::pair<HWND, UINT_PTR>> TimerTable::List() const {
    std::vector<std::pair<HWND, UINT_PTR>> timers;
    for (const Timer& timer : m_timers)
        timers.emplace_back(timer.window, timer.id);
    return timers;
}

bool TimerTable::Kill(HWND window, UINT_PTR id) {
    const auto size = m_timers.size();
    std::erase_if(m_timers, [&](const Timer& timer) { return timer.window == window && timer.id == id; });
    return m_timers.size() != size;
}

void TimerTable::KillAllOf(HWND window) {
    std::erase_if(m_timers, [window](const Timer& timer) { return timer.window == window; });
}

std::optional<MSG> TimerTable::TakeDue(const MessageFilter& filter, bool remove, std::uint64_t now) {
    if (!filter.TakesMessage(WM_TIMER))
        return std::nullopt;
    Timer* first = nullptr;
    for (Timer& timer : m_timers) {
        if (timer.due > now || !filter.TakesWindow(timer.window))
            continue;
        if (!first || timer.due < first->due || (timer.due == first->due && timer.sequence < first->sequence))
            first = &timer;
    }
    if (!first)
        return std::nullopt;
    if (remove) {
        // Counted from now, not from the old due time: a 100 ms timer due at 1000 and taken at
        // 1350 is next due at 1450.
        first->due = now + first->elapse;
        first->sequence = ++m_sequence;
    }
    return MSG{first->window,           WM_TIMER,   first->id, reinterpret_cast<LPARAM>(first->procedure),
               static_cast<DWORD>(now), POINT{0, 0}};
}

std::optional<std::uint64_t> TimerTable::NextDue() const {
    const auto first = std::min_element(m_timers.begin(), m_timers.end(),
                                        [](const Timer& a, const Timer& b) { return a.due < b.due; });
    return first == m_timers.end() ? std::nullopt : std::optional<std::uint64_t>(first->due);
}

// The procedure must match too, so a timer set again with another callback no longer counts for
// the old one.
bool TimerTable::Runs(HWND window, UINT_PTR id, TIMERPROC procedure) const {
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const Timer& timer) {
        return timer.window == window && timer.id == id && timer.procedure == procedure;
    });
}

} // namespace user
