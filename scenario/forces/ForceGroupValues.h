#pragma once

#include "foundation/KSDateTime.h"

// The summed strengths of a force group's members for the staff AI, rebuilt at most once a game
// minute; the zero date-time marks it stale.
class ForceGroupValues {
public:
    ForceGroupValues() { m_stamp.SetMinutes(0); }

    const KSDateTime& GetStamp() const { return m_stamp; }
    void SetStamp(const KSDateTime& stamp) { m_stamp = stamp; }
    void MarkStale() { m_stamp.SetMinutes(0); }

    // The members' personnel; summed once the members are walked for their values.
    int32_t personnel = 0;

private:
    KSDateTime m_stamp;
};
