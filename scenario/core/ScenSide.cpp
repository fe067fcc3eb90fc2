#include "scenario/core/ScenSide.h"

#include "data/estab/EstabSide.h"
#include "data/map/Map.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenReferenceList.h"
#include "scenario/core/ScenReinforcementSchedule.h"
#include "scenario/core/ScenVictoryCondition.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>

KEP_IMPLEMENT_PERSISTENT(ScenSide, ScenSide::kClassID, kKepDirectPersistentParent)

ScenSide::ScenSide()
    : m_plannerIntel(std::make_unique<ScenSideIntel>(*this)),
      m_workIntel(std::make_unique<ScenSideIntel>(*this)) {}

ScenSide::~ScenSide() = default;

void ScenSide::SetEstabSide(EstabSide* side) {
    m_estabSide = side;
    Changed();
}

void ScenSide::SetTopForce(ScenRealForce* force) {
    m_topForce = force;
    Changed();
}

void ScenSide::SetEnemySide(ScenSide* side) {
    m_enemySide = side;
    Changed();
}

void ScenSide::AddForce(ScenRealForce* force) {
    m_forces.emplace_back(force);
    Changed();
}

void ScenSide::RemoveForce(const ScenRealForce* force) {
    if (EraseFirstReference(m_forces, force))
        Changed();
}

void ScenSide::AddReinforcementSchedule(ScenReinforcementSchedule* schedule) {
    m_reinforcementSchedules.emplace_back(schedule);
    Changed();
}

ScenReinforcementSchedule* ScenSide::GetCurrentReinforcementSchedule() const {
    return m_currentReinforcementSchedule.Get();
}

void ScenSide::SetCurrentReinforcementSchedule(ScenReinforcementSchedule* schedule) {
    m_currentReinforcementSchedule = schedule;
    Changed();
}

// Sizing the grid is no edit of the side: the scenario's fit to a changed map does it.
void ScenSide::ResizeControlGrid(const Map& map) {
    const auto cells = [](int32_t extent) {
        return (extent + ControlGridLoc::kCellSize - 1) / ControlGridLoc::kCellSize;
    };
    const int32_t width = cells(map.GetSize().GetCX());
    const int32_t height = cells(map.GetSize().GetCY());
    if (width == m_controlGridWidth && height == m_controlGridHeight)
        return;
    m_controlGridWidth = width;
    m_controlGridHeight = height;
    const ControlCellState start =
        m_controlStartsEmpty ? ControlCellState::Empty : ControlCellState::EnemySeenBefore;
    m_controlGrid.assign(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)),
                         static_cast<uint8_t>(start));
}

// Telling the side's observers of a new task comes with the side's task lists.
void ScenSide::AddTask(ScenTask* task) {
    m_tasks.emplace_back(task);
    Changed();
}

ScenForceGroup* ScenSide::GetFirstCommandForce() const {
    const ScenTask* first = m_tasks.empty() ? nullptr : m_tasks.front().Get();
    return first ? first->GetForceGroup() : nullptr;
}

ScenRealForce* ScenSide::GetTopForceOfFirstCommand() const {
    const ScenForceGroup* group = GetFirstCommandForce();
    return group ? group->GetSubject() : nullptr;
}

// The side keeps no objectives until its victory conditions are built.
ScenVictoryCondition* ScenSide::FindVictoryCondition(const ScenTask*) const {
    return nullptr;
}

// The side files no templates until it keeps its template lists.
void ScenSide::RebuildEstabForceLists() {}

// The side keeps no loss tallies until its victory accounting is built.
// The influence grids keep no cells yet, so there is nothing to size.
void ScenSide::ResizeIntelGrids() {}

void ScenSide::ResetLossCounts() {}

// Nothing inflicts losses yet, so none are credited.
int32_t ScenSide::GetLossCount(int32_t) const {
    return 0;
}

void ScenSide::UpdateVictoryRatio() {}

// The side's minute pass comes with its intelligence grids and air support.
void ScenSide::MinuteUpdate() {}

// Resupply comes with the side's daily passes.
void ScenSide::DailyResupply() {}

// The day's sorties and the flights they bring come with the side's air-support lists.
void ScenSide::StartDailyAir() {}

void ScenSide::OnCASArrival(ScenCASArrivalEvent*) {}

// Until the side weighs what it has seen, it believes the record's present template.
EstabForce* ScenSide::PickIntelEstabForce(const ScenIntelEnemyForce& record) const {
    return record.GetEstabForce();
}

const std::string& ScenSide::GetName() const {
    static const std::string kNoName;
    const EstabSide* side = GetEstabSide();
    return side ? side->GetName() : kNoName;
}

EstabSide* ScenSide::GetEstabSide() const {
    return m_estabSide.Get();
}

ScenRealForce* ScenSide::GetTopForce() const {
    return m_topForce.Get();
}

ScenSide* ScenSide::GetEnemySide() const {
    return m_enemySide.Get();
}
