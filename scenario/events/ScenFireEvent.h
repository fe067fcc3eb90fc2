#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepIDPtr.h"
#include "scenario/events/ScenTaskEvent.h"

#include <cstdint>

class FireResolution;
class ScenRealForce;

// A force firing this minute under its task, at an enemy force or, without one, at a map point.
// The minute's fire is worked out by a fire resolution of the firer, the target and the event's
// orders.
class ScenFireEvent : public ScenTaskEvent {
    KEP_DECLARE_PERSISTENT(ScenFireEvent)

public:
    static constexpr int32_t kClassID = 146;

    ScenFireEvent() = default;

    // The task event's form, then the target, the aim point and the fire factor.
    void Serialize(CKepArchive& archive) override;
    int32_t GetEventType() const override { return kTypeFire; }
    // 0.75 times the task's rate-of-fire factor.
    CKepFloat GetExertion() const override;

    // Null when unset, not loadable, or fire at a point.
    ScenRealForce* GetTarget() const;
    void SetTarget(ScenRealForce* target);
    KSPoint<int32_t> GetAimPoint() const { return m_aimPoint; }
    void SetAimPoint(const KSPoint<int32_t>& point);
    // The multiplier of every hit probability of the minute.
    CKepFloat GetFireFactor() const { return m_fireFactor; }
    void SetFireFactor(CKepFloat factor);

protected:
    void Perform() override;

private:
    // A firer whose formation lets too little of it fire towards the side may turn to face it, or
    // on the move take another formation, after a while.
    void ReactToFire(const FireResolution& fire, int32_t side);

    CKepIDPtr<ScenRealForce> m_target;
    KSPoint<int32_t> m_aimPoint = kNullLocation;
    CKepFloat m_fireFactor = CKepFloat(1);
};
