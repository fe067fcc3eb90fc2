#pragma once

#include "foundation/KSDateTime.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"

#include <cstdint>

class ScenRealForce;

// A force with a point and two times, as a side's withdrawal schedules list it. The game carries
// it with the scenario and reads nothing from it.
class ScenWithdrawal : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenWithdrawal)

public:
    static constexpr int32_t kClassID = 125;

    ScenWithdrawal() = default;

    // The force, the point, the first and the second time.
    void Serialize(CKepArchive& archive) override;

    // Null when unset or not loadable.
    ScenRealForce* GetForce() const;
    KSPoint<int32_t> GetPoint() const { return m_point; }
    KSDateTime GetFirstTime() const { return m_firstTime; }
    KSDateTime GetSecondTime() const { return m_secondTime; }

private:
    CKepIDPtr<ScenRealForce> m_force;
    KSPoint<int32_t> m_point;
    KSDateTime m_firstTime;
    KSDateTime m_secondTime;
};
