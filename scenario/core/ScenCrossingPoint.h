#pragma once

#include "foundation/KSDateTime.h"
#include "foundation/KSGeometry.h"
#include "foundation/KSNameTable.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepVector.h"

#include <array>
#include <cstdint>

class MapLine;
class ScenEvent;
class ScenMissionPlan;
class ScenPlayerPlan;
class ScenSide;

// The names of the crossing kinds 0-5, as the reports give them.
inline constexpr KSNameTable<6> kCrossingKindNames{{
    "Crossing Point",
    "Ferry",
    "Light Road Bridge",
    "Medium Road Bridge",
    "Heavy Road Bridge",
    "Rail Bridge",
}};

// The scenario's record of one bridge or ferry of the map: the map line it stands on, its present
// kind (0 once blown), how far its demolition has been prepared, the mission plans that want to
// deny, secure or rebuild it, and its pending crossing event. The line's enabled flag follows the
// kind, so that a blown crossing drops out of the scenario's terrain table.
class ScenCrossingPoint : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenCrossingPoint)

public:
    static constexpr int32_t kClassID = 102;

    enum Kind : int32_t {
        kKindCrossingPoint = 0,
        kKindFerry = 1,
        kKindLightRoadBridge = 2,
        kKindMediumRoadBridge = 3,
        kKindHeavyRoadBridge = 4,
        kKindRailBridge = 5,
    };

    static constexpr int32_t kKindCount = 6;

    ScenCrossingPoint();
    ~ScenCrossingPoint() override;

    // After reading and after writing, the line's enabled flag is set from the kind. A stored kind
    // the game does not know reads as a blown crossing.
    void Serialize(CKepArchive& archive) override;
    // Unlinks the plans of its lists from it, takes its pending crossing event along unless that
    // event is the one running, and leaves the database.
    virtual void Delete();

    int32_t GetKind() const { return m_kind; }
    // Also enables the line for a crossing that stands, disables it for a blown one. The terrain
    // table is left to the caller.
    void SetKind(int32_t kind);
    int32_t GetPreparation() const { return m_preparation; }
    void SetPreparation(int32_t preparation);
    int32_t GetSpare() const { return m_spare; }
    void SetSpare(int32_t spare);
    // The work that demolishing the present kind takes; 0 for a blown crossing.
    int32_t GetDemolitionWork() const;
    // 10 for a standing bridge or ferry, 0 once blown.
    int32_t GetKindWeight() const;
    // Whether the crossing is less than its line was drawn as: a blown crossing on a bridge or
    // ferry line, a ferry or light or medium bridge on the line of a heavier one.
    bool IsReduced() const;
    // Steps the kind as the map tool does: 0 to 1 (wrapping) or 2, up to the heaviest bridge, which
    // wraps to 0; a rail line takes 5 in place of 4. The demolition starts again from nothing and
    // the scenario's ground follows.
    void CycleKind(bool wrap);
    // Blows the crossing: it becomes a plain crossing point, the ground and the routes over it
    // follow, the blast strikes the forces nearby, and each side's tasks and plans are mended.
    void ResolveDemolition();

    // The line in the open document's map; null when it is not there.
    MapLine* GetLine() const;
    void SetLine(MapLine* line);
    // False once the map has lost the line.
    bool HasLine() const;
    // Halfway between the line's first and last points; the null location without a line.
    KSPoint<int32_t> GetMidPoint() const;

    // The mission plans registered here, by what they want of the crossing.
    enum PlanList : int32_t { kDenyPlans = 0, kSecurePlans = 1, kConstructPlans = 2 };
    using MissionPlanList = CKepVector<CKepIDPtr<ScenMissionPlan>>;
    const MissionPlanList& GetMissionPlans(PlanList list) const { return m_planLists[list]; }
    bool HasMissionPlan(PlanList list, const ScenMissionPlan* plan) const;
    // Appends the plan and links it to this crossing. Nobody can deny or secure a blown crossing:
    // those lists take no plan while the kind is 0.
    void AddMissionPlan(PlanList list, ScenMissionPlan* plan);
    // Erases the plan's first entry.
    void DetachMissionPlan(PlanList list, const ScenMissionPlan* plan);

    bool HasDenyPlan(const ScenMissionPlan* plan) const { return HasMissionPlan(kDenyPlans, plan); }
    bool HasSecurePlan(const ScenMissionPlan* plan) const { return HasMissionPlan(kSecurePlans, plan); }
    bool HasConstructPlan(const ScenMissionPlan* plan) const { return HasMissionPlan(kConstructPlans, plan); }
    void AddMissionPlan1(ScenMissionPlan* plan) { AddMissionPlan(kDenyPlans, plan); }
    void AddMissionPlan2(ScenMissionPlan* plan) { AddMissionPlan(kSecurePlans, plan); }
    void AddMissionPlan3(ScenMissionPlan* plan) { AddMissionPlan(kConstructPlans, plan); }
    void DetachMissionPlan1(const ScenMissionPlan* plan) { DetachMissionPlan(kDenyPlans, plan); }
    void DetachMissionPlan2(const ScenMissionPlan* plan) { DetachMissionPlan(kSecurePlans, plan); }
    void DetachMissionPlan3(const ScenMissionPlan* plan) { DetachMissionPlan(kConstructPlans, plan); }
    bool HasAnyMissionPlan() const;
    // Puts the deny plans in a random order, so that no defender is always first to try.
    void ShuffleDenyPlans();

    // The one pending crossing event; null when none.
    ScenEvent* GetCrossingEvent() const;
    void SetCrossingEvent(ScenEvent* event);
    // Queues a crossing event at the time, unless one is pending other than the one running now.
    void ScheduleCrossingEvent(const KSDateTime& time);

private:
    void EnableLineForKind();
    // The kind and the demolition both start again, and the scenario's ground follows.
    void ResetToKind(int32_t kind);
    // The class of bridge the line was drawn as: 1 ferry up to 4 heavy or rail bridge, 0 for other
    // lines.
    int32_t GetLineClass() const;
    void MoveTasksOffBlownGround() const;
    void ApplyBlast(int32_t oldKind) const;
    void FixSideTasks(ScenSide& side) const;
    void FixPlayerPlanTasks(ScenPlayerPlan& plan) const;
    void TellSide(ScenSide& side) const;

    int32_t m_kind = kKindCrossingPoint;
    int32_t m_preparation = 0;
    int32_t m_spare = 0;
    CKepIDPtr<MapLine> m_line;
    std::array<MissionPlanList, 3> m_planLists;
    CKepIDPtr<ScenEvent> m_crossingEvent;
};
