#pragma once

#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepVector.h"

#include <cstdint>

class ScenWithdrawal;

// One of a side's schedules of withdrawals: carried data that the game keeps with the scenario.
// Unlike a reinforcement schedule it does not own its withdrawals: deleting it leaves them.
class ScenWithdrawalSchedule : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenWithdrawalSchedule)

public:
    static constexpr int32_t kClassID = 121;

    ScenWithdrawalSchedule() = default;

    void Serialize(CKepArchive& archive) override;

    const CKepVector<CKepIDPtr<ScenWithdrawal>>& GetWithdrawals() const { return m_withdrawals; }
    void AddWithdrawal(ScenWithdrawal* withdrawal);

private:
    CKepVector<CKepIDPtr<ScenWithdrawal>> m_withdrawals;
};
