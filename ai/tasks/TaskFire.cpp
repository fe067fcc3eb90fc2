/*
 * Carries out a standing order to fire at a place. PerformAction checks that the force can fire
 * now, has ChooseTarget draw one force near the location, and hands the result to the fire event;
 * a force that can't fire defends instead, and nothing is drawn.
 */
#include "ai/tasks/TaskFire.h"

#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <utility>
#include <vector>

namespace {
// About 0.71 of a cell's side, just over half the diagonal of a square cell: a cell of 100 gives a
// radius of about 71.
constexpr CKepFloat kHitRadiusPerCell = CKepFloat::FromRaw(2908);
// An own force this close to the firing one is known to be there and never fired on.
constexpr int32_t kOwnForceClearance = 300;

// Each position takes one draw, the last one too, which has nothing left to swap with.
void Shuffle(std::vector<ScenRealForce*>& forces) {
    const auto count = static_cast<int32_t>(forces.size());
    for (int32_t index = 0; index < count; ++index) {
        const int32_t step = RandomInt(count - index - 1);
        if (step != 0)
            std::swap(forces[static_cast<size_t>(index)], forces[static_cast<size_t>(index + step)]);
    }
}

bool MayBeHit(const ScenRealForce& firing, const ScenRealForce& candidate) {
    if (candidate.GetSide() != firing.GetSide())
        return true;
    // The firing force is at distance zero from itself, so the clearance also keeps it from being
    // its own target.
    return !firing.CanSeeForce(candidate) &&
           !(candidate.GetLocation() - firing.GetLocation()).IsShorterThan(kOwnForceClearance);
}
} // namespace

void TaskFire::PerformAction(ScenTask& task) const {
    int32_t reason = 0;
    if (!CanFireAt(task, reason, nullptr, task.GetLocation())) {
        ScheduleDefendEvent(task);
        return;
    }
    CKepPtr<ScenRealForce> target;
    ChooseTarget(task, target);
    // The target may be empty here; the fire is then still scheduled on the location.
    ScheduleFireEvent(task, target.Get(), task.GetLocation(), CKepFloat(1));
}

void TaskFire::ChooseTarget(const ScenTask& task, CKepPtr<ScenRealForce>& target) {
    target = nullptr;
    const ScenRealForce* firing = task.GetSubjectForce();
    const ScenScenario* scenario = ScenScenario::Get();
    if (!firing || !scenario)
        return;
    const int32_t radius = ToInt(CKepFloat(GetGridCellSize()) * kHitRadiusPerCell);
    std::vector<ScenRealForce*> candidates;
    scenario->FindForcesNear(task.GetLocation(), radius, candidates);
    // The shuffle comes before the filter, so the number of draws depends on how many forces are
    // near, not on how many qualify.
    Shuffle(candidates);
    for (ScenRealForce* candidate : candidates) {
        if (MayBeHit(*firing, *candidate)) {
            target = candidate;
            return;
        }
    }
}
