#pragma once

#include "ai/planning/FormationType.h"
#include "foundation/CKepFloat.h"
#include "persistence/CKepPersistent.h"

#include <array>
#include <cstdint>

// How a formation changes the ground a force covers, the time it takes and the way it fights and
// is hit. The establishment holds one record per formation type 0-10; the types above 10
// ("Unspecified", "None") use the record of "Road Column".
class EstabFormationEffects : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(EstabFormationEffects)

public:
    static constexpr int32_t kClassID = 49;
    static constexpr int32_t kQuadrantCount = 4;

    struct Figures {
        int32_t formationType = kFormationUnspecified;
        CKepFloat timingBase = CKepFloat::FromRaw(CKepFloat::kOne / 2);
        CKepFloat frontageFactor = CKepFloat(5);
        CKepFloat depthFactor = CKepFloat(5);
        // Per quadrant: the factor and flag the plan doctrines score a formation by, and the
        // factor the fire resolution applies against a force in the formation.
        std::array<CKepFloat, kQuadrantCount> firstFactors{};
        std::array<CKepFloat, kQuadrantCount> secondFactors{};
        std::array<uint8_t, kQuadrantCount> flags{1, 1, 1, 1};

        bool operator==(const Figures&) const = default;
    };

    // The formation type whose record serves a force in the given formation.
    static int32_t GetEffectiveType(int32_t formationType);
    // The cohesion a force drifts towards while it moves in the formation: a mob keeps the least
    // order, a force staying where it is keeps full cohesion. A fixed table of the game, not stored.
    static CKepFloat GetCohesionLevel(int32_t formationType);

    EstabFormationEffects() = default;

    void Serialize(CKepArchive& archive) override;
    virtual void Delete();

    const Figures& GetFigures() const { return m_figures; }
    void SetFigures(const Figures& figures);
    int32_t GetFormationType() const { return m_figures.formationType; }

    // Frontage per man in metres for a head count: 27 x sqrt(n) for small forces, 6 x n^0.75 for
    // large ones, each divided by n, scaled by the frontage factor and divided by 1.5, halved
    // unless the force takes its full width; 0 for fewer than one man.
    CKepFloat GetFrontage(int32_t headCount, bool fullWidth) const;
    // Depth per man likewise, scaled by the depth factor.
    CKepFloat GetDepth(int32_t headCount, bool fullWidth) const;
    // The frontage and depth of the whole force in metres.
    CKepFloat GetTotalFrontage(int32_t headCount, bool fullWidth) const;
    CKepFloat GetTotalDepth(int32_t headCount, bool fullWidth) const;
    // The record's move factor, the timing base, stored in out and answered.
    CKepFloat GetMoveFactor(CKepFloat& out) const;
    // 0.5 + 0.5 x the move factor held to 0..1; the planning aids scale speeds by it.
    CKepFloat GetTimingFactor() const;
    // The share of a force in the formation that can fire towards a side (0 ahead, 1 and 2 the
    // flanks, 3 behind), and how exposed it is to fire from that side: the two factors of the
    // side's row.
    CKepFloat GetFiringShareToSide(int32_t side) const { return GetFirstFactor(side); }
    CKepFloat GetExposureToSide(int32_t side) const { return GetSecondFactor(side); }
    // The factors of a quadrant row 0-3; 0 for any other row.
    CKepFloat GetFirstFactor(int32_t row) const;
    CKepFloat GetSecondFactor(int32_t row) const;
    // The flag of a quadrant row 0-3; 0 for any other row.
    uint8_t GetFlag(int32_t row) const;

private:
    CKepFloat PerMan(int32_t headCount, bool fullWidth, CKepFloat factor) const;

    Figures m_figures;
};
