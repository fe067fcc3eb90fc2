#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"
#include "scenario/events/ScenTaskEvent.h"

#include <cstdint>

// A force moving this minute along its task's route. The route works out the step beforehand; the
// event carries it out: the force stands on the step's end with its heading and speed, out of its
// deployment, its cohesion drifting towards its formation's level, and the route takes the step
// as progress.
class ScenMoveEvent : public ScenTaskEvent {
    KEP_DECLARE_PERSISTENT(ScenMoveEvent)

public:
    static constexpr int32_t kClassID = 130;

    ScenMoveEvent() = default;

    // The task event's form, then the destination.
    void Serialize(CKepArchive& archive) override;
    int32_t GetEventType() const override { return kTypeMove; }
    // The move rate's factor (Max 2.0, Normal 1.0) times the force's: marching tires men on foot,
    // horse or bicycle fully, and riders in vehicles half as much while out of the fight.
    CKepFloat GetExertion() const override;

    KSPoint<int32_t> GetDestination() const { return m_destination; }
    void SetDestination(const KSPoint<int32_t>& destination);
    // Moves the force's cohesion one minute's way towards the level, faster falling in clear
    // daylight and under fire from the air or the guns, slower under good leaders and training.
    void DriftCohesion(CKepFloat level);

protected:
    void Perform() override;

private:
    KSPoint<int32_t> m_destination = kNullLocation;
};
