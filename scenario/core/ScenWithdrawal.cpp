#include "scenario/core/ScenWithdrawal.h"

#include "persistence/CKepArchive.h"
#include "scenario/forces/ScenRealForce.h"

KEP_IMPLEMENT_PERSISTENT(ScenWithdrawal, ScenWithdrawal::kClassID, kKepDirectPersistentParent)

void ScenWithdrawal::Serialize(CKepArchive& archive) {
    archive.SerializeStorable(m_force);
    archive.SerializeStorable(m_point);
    archive.SerializeStorable(m_firstTime);
    archive.SerializeStorable(m_secondTime);
}

ScenRealForce* ScenWithdrawal::GetForce() const {
    return m_force.Get();
}

void ScenWithdrawal::SetForce(ScenRealForce* force) {
    StoreField(m_force, force);
}

void ScenWithdrawal::SetPoint(const KSPoint<int32_t>& point) {
    StoreField(m_point, point);
}

void ScenWithdrawal::SetTimes(const KSDateTime& first, const KSDateTime& second) {
    m_firstTime = first;
    m_secondTime = second;
    Changed();
}
