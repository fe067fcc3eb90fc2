#pragma once

#include "ai/plans/PlanSecure.h"

// Plans the denial of a crossing to the enemy.
class PlanDenyCrossing : public PlanSecure {
public:
    static const PlanDenyCrossing* Instance() { return Singleton<PlanDenyCrossing>(); }

    CKepFloat GetAllocationValue() const override { return CKepFloat(10); }
};
