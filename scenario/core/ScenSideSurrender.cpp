// A side's offer to surrender, its acceptance by the enemy and the hour an offer stays open.

#include "scenario/core/ScenSide.h"

#include "scenario/core/ScenDocumentServices.h"
#include "scenario/core/ScenReinforcement.h"
#include "scenario/core/ScenReinforcementSchedule.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/SideReportGenerators.h"
#include "scenario/events/ScenReinforcementEvent.h"
#include "scenario/forces/ForceGroupWalk.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>
#include <cstdint>

namespace {
// The statistics kinds of the test file that count surrenders.
constexpr int32_t kCountOffered = 4;
constexpr int32_t kCountOfferExpired = 5;
constexpr int32_t kCountSurrendered = 6;

// The men of every member of the group.
class PersonnelSum : public ForceGroupProcessFunction {
public:
    bool operator()(ScenRealForce*, ScenRealForce* unit, int32_t) override {
        total += unit->GetCount();
        return false;
    }

    int64_t total = 0;
};

// The strength is every member's men, static members included, which the group's combat values
// leave out; the sum is held at the largest count so that no group can wrap it.
int32_t CountPersonnel(const ScenForceGroup& group) {
    PersonnelSum sum;
    ForceGroupWalk(group, sum, false, nullptr);
    return static_cast<int32_t>(std::min<int64_t>(sum.total, INT32_MAX));
}

void EndScenario() {
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->End();
}
} // namespace

int32_t ScenSide::GetSurrenderState() const {
    return m_surrenderState == kSurrenderOffered || m_surrenderState == kSurrendered ? m_surrenderState
                                                                                     : kSurrenderNone;
}

void ScenSide::OfferSurrender() {
    const ScenSide* enemy = GetEnemySide();
    const ScenRealForce* enemyTop = enemy ? enemy->GetTopForce() : nullptr;
    if (!enemyTop || !enemyTop->GetHumanPlayer()) {
        m_surrenderState = kSurrendered;
        CountCurrentDocumentEvent(kCountSurrendered);
        EndScenario();
        Notify(kSurrenderChanged, this);
        Changed();
        return;
    }
    // The minute pass counts the change of an offer a minute later.
    m_surrenderCountdown = KSDuration(kSurrenderOfferMinutes);
    m_surrenderState = kSurrenderOffered;
    Notify(kSurrenderChanged, this);
    CountCurrentDocumentEvent(kCountOffered);
    ReportSurrenderOffered(GetTopForce());
}

void ScenSide::Surrender() {
    if (GetSurrenderState() != kSurrenderOffered)
        return;
    m_surrenderState = kSurrendered;
    CountCurrentDocumentEvent(kCountSurrendered);
    EndScenario();
    Notify(kSurrenderChanged, this);
    Changed();
}

// The first minute off comes in the minute pass after the offer, so an offer made in minute t
// expires in the pass of minute t + 60. A damaged countdown already at or below 0 expires at once.
void ScenSide::CountDownSurrenderOffer() {
    if (GetSurrenderState() != kSurrenderOffered) {
        m_surrenderCountdown = KSDuration();
        return;
    }
    m_surrenderCountdown = m_surrenderCountdown - KSDuration(1);
    if (m_surrenderCountdown.GetMinutes() > 0)
        return;
    m_surrenderState = kSurrenderNone;
    ReportSurrenderExpired(GetTopForce());
    Notify(kSurrenderChanged, this);
    CountCurrentDocumentEvent(kCountOfferExpired);
}

int32_t ScenSide::GetStrengthWithReinforcements() const {
    ScenForceGroup strength;
    if (const ScenForceGroup* command = GetFirstCommandForce())
        command->CopyTo(strength);
    if (const ScenReinforcementSchedule* schedule = GetCurrentReinforcementSchedule())
        for (const CKepIDPtr<ScenReinforcement>& entry : schedule->GetReinforcements()) {
            const ScenReinforcement* reinforcement = entry.Get();
            const ScenReinforcementEvent* event = reinforcement ? reinforcement->GetEvent() : nullptr;
            if (const ScenForceGroup* group = event ? event->GetGroup() : nullptr)
                strength.Merge(*group);
        }
    return CountPersonnel(strength);
}
