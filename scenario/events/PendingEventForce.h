#pragma once

#include "persistence/CKepIDPtr.h"

class CKepArchive;
class ScenEvent;
class ScenRealForce;

// The force an event waits for: while the event is pending it stands in that force's list of
// pending events, where the force finds it. Shared by the events that belong to a force rather than
// to a task.
class PendingEventForce {
public:
    // Null when unset or not loadable.
    ScenRealForce* Get() const;
    // Moves the event to the force's pending events, out of those of the force it had.
    void Set(ScenEvent& event, ScenRealForce* force);
    // Takes the event out of its force's pending events.
    void Detach(ScenEvent& event) const;
    void Serialize(CKepArchive& archive);

private:
    CKepIDPtr<ScenRealForce> m_force;
};
