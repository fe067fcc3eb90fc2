#pragma once

#include "foundation/CKepFloat.h"
#include "persistence/CKepPersistent.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The officer who commands a force, with his rank and five ratings from 0 to 1.0: leadership,
// aggression, determination, efficiency and judgement. The simulation reads them through the
// force he commands.
class ScenCommander : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenCommander)

public:
    static constexpr int32_t kClassID = 96;
    static constexpr int32_t kRatingCount = 5;

    ScenCommander() = default;

    virtual void Delete() { DeleteFromDatabase(); }

    // An index into the rank table of the service of the commander's force; compared unsigned.
    int32_t GetRank() const { return m_rank; }
    void SetRank(int32_t rank);

    CKepFloat GetRating1() const { return m_ratings[0]; }
    CKepFloat GetRating2() const { return m_ratings[1]; }
    CKepFloat GetRating3() const { return m_ratings[2]; }
    CKepFloat GetRating4() const { return m_ratings[3]; }
    CKepFloat GetRating5() const { return m_ratings[4]; }
    void SetRating1(CKepFloat rating) { SetRating(0, rating); }
    void SetRating2(CKepFloat rating) { SetRating(1, rating); }
    void SetRating3(CKepFloat rating) { SetRating(2, rating); }
    void SetRating4(CKepFloat rating) { SetRating(3, rating); }
    void SetRating5(CKepFloat rating) { SetRating(4, rating); }

private:
    void SetRating(size_t index, CKepFloat rating);

    int32_t m_rank = 0;
    // A new commander is average in everything.
    std::array<CKepFloat, kRatingCount> m_ratings{CKepFloat::FromRaw(2048), CKepFloat::FromRaw(2048),
                                                  CKepFloat::FromRaw(2048), CKepFloat::FromRaw(2048),
                                                  CKepFloat::FromRaw(2048)};
};
