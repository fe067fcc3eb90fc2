#include "scenario/core/ScenSide.h"

#include "data/estab/EstabSide.h"
#include "scenario/core/ScenVictoryCondition.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"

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

EstabSide* ScenSide::GetEstabSide() const {
    return m_estabSide.Get();
}

ScenRealForce* ScenSide::GetTopForce() const {
    return m_topForce.Get();
}

ScenSide* ScenSide::GetEnemySide() const {
    return m_enemySide.Get();
}
