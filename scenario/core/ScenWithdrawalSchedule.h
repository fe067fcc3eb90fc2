#pragma once

#include "persistence/CKepPersistent.h"

#include <cstdint>

// One of a side's schedules of withdrawals: carried data that the game keeps with the scenario.
class ScenWithdrawalSchedule : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenWithdrawalSchedule)

public:
    static constexpr int32_t kClassID = 121;

    ScenWithdrawalSchedule() = default;
};
