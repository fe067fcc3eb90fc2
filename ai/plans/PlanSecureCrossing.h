#pragma once

#include "ai/plans/PlanSecure.h"

// Plans the securing of a crossing.
class PlanSecureCrossing : public PlanSecure {
public:
    static const PlanSecureCrossing* Instance() { return Singleton<PlanSecureCrossing>(); }

    CKepFloat GetAllocationValue() const override { return CKepFloat(5); }
};
