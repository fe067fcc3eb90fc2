/*
 * Stores a schedule as nothing but its list of withdrawal references; the withdrawals are
 * serialized by their own class.
 */
#include "scenario/core/ScenWithdrawalSchedule.h"

#include "persistence/CKepArchive.h"
#include "scenario/core/ScenWithdrawal.h"

KEP_IMPLEMENT_PERSISTENT(ScenWithdrawalSchedule, ScenWithdrawalSchedule::kClassID, kKepDirectPersistentParent)

void ScenWithdrawalSchedule::Serialize(CKepArchive& archive) {
    archive.SerializeStorable(m_withdrawals);
}
