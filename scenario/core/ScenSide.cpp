#include "scenario/core/ScenSide.h"

#include "data/estab/EstabSide.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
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

void ScenSide::AddEquipmentLoss(const EstabEquipment* item, int32_t n) {
    const auto isIndirectFire = [](const EstabEquipment* equipment) {
        const auto* weapon = dynamic_cast<const EstabWeapon*>(equipment);
        return weapon && weapon->IsIndirectFireType();
    };
    if (const auto* vehicle = dynamic_cast<const EstabVehicle*>(item)) {
        const int32_t type = vehicle->GetVehicleFigures().vehicleType;
        if (type == kVehicleSelfPropelledArtillery) {
            for (const EstabSubEquipment& carried : vehicle->GetSubEquipment())
                if (isIndirectFire(carried.item.Get()))
                    m_lossCounts[kLossIndirectFire - 1] += n * carried.quantity;
        } else if (vehicle->IsCombatVehicleType()) {
            m_lossCounts[kLossVehicles - 1] += n;
        }
    } else if (isIndirectFire(item)) {
        m_lossCounts[kLossIndirectFire - 1] += n;
    }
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
