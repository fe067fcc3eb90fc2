#pragma once

#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepVector.h"

#include <cstdint>

class ScenWithdrawal;

// One of a side's schedules of withdrawals: carried data that the game keeps with the scenario.
// Deleting the schedule leaves its withdrawals in the database.
class ScenWithdrawalSchedule : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenWithdrawalSchedule)

public:
    static constexpr int32_t kClassID = 121;
    using WithdrawalList = CKepVector<CKepIDPtr<ScenWithdrawal>>;

    ScenWithdrawalSchedule() = default;

    void Serialize(CKepArchive& archive) override;

    const WithdrawalList& GetWithdrawals() const { return m_withdrawals; }

private:
    WithdrawalList m_withdrawals;
};
