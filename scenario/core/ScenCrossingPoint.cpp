#include "scenario/core/ScenCrossingPoint.h"

#include "data/map/MapLine.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenDocumentServices.h"
#include "scenario/core/ScenReferenceList.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/forces/ScenMissionPlan.h"

#include <algorithm>
#include <cstdlib>

KEP_IMPLEMENT_PERSISTENT(ScenCrossingPoint, ScenCrossingPoint::kClassID, kKepDirectPersistentParent)

namespace {
int32_t Middle(int32_t a, int32_t b) {
    return std::min(a, b) + std::abs(a - b) / 2;
}
} // namespace

ScenCrossingPoint::ScenCrossingPoint() {
    ResolveInCurrentMap(m_line);
}

ScenCrossingPoint::~ScenCrossingPoint() = default;

void ScenCrossingPoint::Serialize(CKepArchive& archive) {
    archive.SerializeAsByte(m_kind);
    archive.SerializeLong(m_preparation);
    archive.SerializeLong(m_spare);
    archive.SerializeStorable(m_line);
    for (MissionPlanList& plans : m_planLists)
        archive.SerializeStorable(plans);
    archive.SerializeStorable(m_crossingEvent);
    // A line the map has lost is looked for once more as the first line object of the map; as a
    // rule there is none and the crossing is dropped at the next fit to the map.
    if (m_line.IsDangling()) {
        CKepDatabase* map = m_line.CKepDatabaseSource::GetDatabase();
        const CKepObjectRef found = map ? map->FindInKind(MapLine::kClassID, 0, false) : CKepObjectRef();
        if (auto* line = dynamic_cast<MapLine*>(found.IsLive() ? map->Load(found) : nullptr))
            m_line = line;
        return;
    }
    EnableLineForKind();
}

// Taking its pending crossing event along comes with the crossing events.
void ScenCrossingPoint::Delete() {
    for (const MissionPlanList& plans : m_planLists)
        for (const CKepIDPtr<ScenMissionPlan>& entry : plans)
            if (ScenMissionPlan* plan = entry.Get())
                plan->SetCrossingPoint(nullptr);
    DeleteFromDatabase();
}

void ScenCrossingPoint::SetKind(int32_t kind) {
    m_kind = kind;
    EnableLineForKind();
    Changed();
}

void ScenCrossingPoint::SetPreparation(int32_t preparation) {
    StoreField(m_preparation, preparation);
}

void ScenCrossingPoint::SetSpare(int32_t spare) {
    StoreField(m_spare, spare);
}

MapLine* ScenCrossingPoint::GetLine() const {
    return m_line.Get();
}

void ScenCrossingPoint::SetLine(MapLine* line) {
    StoreField(m_line, line);
}

bool ScenCrossingPoint::HasLine() const {
    return !m_line.IsDangling();
}

KSPoint<int32_t> ScenCrossingPoint::GetMidPoint() const {
    const MapLine* line = GetLine();
    if (!line || line->GetPointCount() == 0)
        return kNullLocation;
    const KSPoint<int32_t> first = line->GetPoint(0);
    const KSPoint<int32_t> last = line->GetPoint(line->GetPointCount() - 1);
    return {Middle(first.GetX(), last.GetX()), Middle(first.GetY(), last.GetY())};
}

bool ScenCrossingPoint::HasMissionPlan(PlanList list, const ScenMissionPlan* plan) const {
    return HoldsReference(m_planLists[list], plan);
}

// The crossing event that examines the crossing every minute while plans are registered comes with
// the crossing events.
void ScenCrossingPoint::AddMissionPlan(PlanList list, ScenMissionPlan* plan) {
    if (list != kConstructPlans && m_kind == kKindCrossingPoint)
        return;
    m_planLists[list].emplace_back(plan);
    plan->SetCrossingPoint(this);
    Changed();
}

void ScenCrossingPoint::DetachMissionPlan(PlanList list, const ScenMissionPlan* plan) {
    EraseFirstReference(m_planLists[list], plan);
    Changed();
}

void ScenCrossingPoint::EnableLineForKind() {
    if (MapLine* line = GetLine())
        line->SetEnabled(m_kind != kKindCrossingPoint);
}
