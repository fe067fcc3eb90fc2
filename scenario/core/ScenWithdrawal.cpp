/*
 * Stores a withdrawal's force reference, point and two times through the archive, and resolves the
 * force only when asked.
 */
#include "scenario/core/ScenWithdrawal.h"

#include "persistence/CKepArchive.h"
#include "scenario/forces/ScenRealForce.h"

KEP_IMPLEMENT_PERSISTENT(ScenWithdrawal, ScenWithdrawal::kClassID, kKepDirectPersistentParent)

void ScenWithdrawal::Serialize(CKepArchive& archive) {
    // The order is the stored layout, so it cannot change without breaking saved data.
    archive.SerializeStorable(m_force);
    archive.SerializeStorable(m_point);
    archive.SerializeStorable(m_firstTime);
    archive.SerializeStorable(m_secondTime);
}

ScenRealForce* ScenWithdrawal::GetForce() const {
    return m_force.Get();
}
