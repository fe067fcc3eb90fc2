#pragma once

// What a run of the program showed the player: the dialog templates shown, the template-filled panels
// drawn and the map tools made current. Tests that walk the whole program turn it on to prove every
// screen can be reached; off, as always in the program, recording costs one relaxed load.

#include <atomic>
#include <set>

namespace platform {

class ReachRecorder {
public:
    enum class Kind { Dialog, Pane, Tool };

    // Starts a fresh record: what was recorded before is dropped.
    static void Start();
    static void Stop();
    static bool IsOn() { return s_on.load(std::memory_order_relaxed); }

    static void Record(Kind kind, int id) {
        if (IsOn())
            Add(kind, id);
    }
    // The ids recorded of the kind since the last start, kept after a stop.
    static std::set<int> Recorded(Kind kind);

private:
    static void Add(Kind kind, int id);

    static std::atomic<bool> s_on;
};

// Records while it lives.
class ReachRecording {
public:
    ReachRecording() { ReachRecorder::Start(); }
    ~ReachRecording() { ReachRecorder::Stop(); }
    ReachRecording(const ReachRecording&) = delete;
    ReachRecording& operator=(const ReachRecording&) = delete;
};

} // namespace platform
