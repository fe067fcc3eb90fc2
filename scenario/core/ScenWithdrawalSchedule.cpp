#include "scenario/core/ScenWithdrawalSchedule.h"

KEP_IMPLEMENT_PERSISTENT(ScenWithdrawalSchedule, ScenWithdrawalSchedule::kClassID, kKepDirectPersistentParent)
