#pragma once

#include "persistence/CKepIDPtr.h"
#include "scenario/events/ScenEvent.h"

#include <cstdint>

class ScenCrossingPoint;
class ScenMissionPlan;
class ScenRealForce;

// A minute of work at a crossing point: a defender near it tries to blow it once an enemy is close,
// otherwise the defenders prepare it for demolition while those securing it set the work back. The
// crossing point keeps one such event pending while any plan is registered with it.
class ScenCrossingEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenCrossingEvent)

public:
    static constexpr int32_t kClassID = 160;
    // Units and enemies count within this distance of the crossing.
    static constexpr int32_t kNearCrossing = 500;
    // An enemy this close makes a defender blow the crossing whether or not it is in contact.
    static constexpr int32_t kEnemyAtCrossing = 300;

    ScenCrossingEvent() = default;

    // The event part, then the crossing point.
    void Serialize(CKepArchive& archive) override;
    // The crossing point no longer refers to the event.
    void Remove() override;
    int32_t GetEventType() const override { return kTypeCrossing; }
    void Execute() override;

    // Null when unset or not loadable.
    ScenCrossingPoint* GetCrossingPoint() const { return m_crossingPoint.Get(); }
    void SetCrossingPoint(ScenCrossingPoint* crossing);

    // Whether a defending plan blew the crossing this minute.
    bool TryDemolition(ScenCrossingPoint& crossing) const;
    // One defender's try with the unit nearest the crossing; a failure starts the preparation again.
    static bool AttemptDemolition(ScenCrossingPoint& crossing, const ScenMissionPlan& plan,
                                  ScenRealForce& unit);
    // The preparation moves by the defenders' work less the interference of those securing it.
    static void WorkOnCrossing(ScenCrossingPoint& crossing);

private:
    CKepIDPtr<ScenCrossingPoint> m_crossingPoint;
};
