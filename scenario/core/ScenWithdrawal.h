#pragma once

#include "foundation/KSDateTime.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"

#include <cstdint>

class ScenRealForce;

// A force, a point and two times that a scenario carries with a side's withdrawal schedule. The game
// keeps them through loading and saving and never acts on them.
class ScenWithdrawal : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenWithdrawal)

public:
    static constexpr int32_t kClassID = 125;

    ScenWithdrawal() = default;

    void Serialize(CKepArchive& archive) override;

    // Null when unset or not loadable.
    ScenRealForce* GetForce() const;
    void SetForce(ScenRealForce* force);
    KSPoint<int32_t> GetPoint() const { return m_point; }
    void SetPoint(const KSPoint<int32_t>& point);
    KSDateTime GetFirstTime() const { return m_firstTime; }
    KSDateTime GetSecondTime() const { return m_secondTime; }
    void SetTimes(const KSDateTime& first, const KSDateTime& second);

private:
    CKepIDPtr<ScenRealForce> m_force;
    KSPoint<int32_t> m_point = kNullLocation;
    KSDateTime m_firstTime;
    KSDateTime m_secondTime;
};
