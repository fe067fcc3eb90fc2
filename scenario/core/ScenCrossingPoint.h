#pragma once

#include "foundation/KSGeometry.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepVector.h"

#include <cstdint>

class MapLine;
class ScenEvent;
class ScenMissionPlan;

// The scenario's record of one bridge or ferry of the map: the map line it stands on, its present
// kind (0 once blown), how far its demolition has been prepared, the mission plans that want to
// deny, secure or rebuild it, and its pending crossing event. The line's enabled flag follows the
// kind, so that a blown crossing drops out of the scenario's terrain table.
class ScenCrossingPoint : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenCrossingPoint)

public:
    static constexpr int32_t kClassID = 102;

    enum Kind : int32_t {
        kKindCrossingPoint = 0,
        kKindFerry = 1,
        kKindLightRoadBridge = 2,
        kKindMediumRoadBridge = 3,
        kKindHeavyRoadBridge = 4,
        kKindRailBridge = 5,
    };

    ScenCrossingPoint();
    ~ScenCrossingPoint() override;

    // After reading and after writing, the line's enabled flag is set from the kind.
    void Serialize(CKepArchive& archive) override;
    virtual void Delete() { DeleteFromDatabase(); }

    int32_t GetKind() const { return m_kind; }
    // Also enables the line for a crossing that stands, disables it for a blown one. The terrain
    // table is left to the caller.
    void SetKind(int32_t kind);
    int32_t GetPreparation() const { return m_preparation; }
    void SetPreparation(int32_t preparation);
    int32_t GetSpare() const { return m_spare; }
    void SetSpare(int32_t spare);

    // The line in the open document's map; null when it is not there.
    MapLine* GetLine() const;
    void SetLine(MapLine* line);
    // False once the map has lost the line.
    bool HasLine() const;
    // Halfway between the line's first and last points; the null location without a line.
    KSPoint<int32_t> GetMidPoint() const;

private:
    void EnableLineForKind();

    int32_t m_kind = kKindCrossingPoint;
    int32_t m_preparation = 0;
    int32_t m_spare = 0;
    CKepIDPtr<MapLine> m_line;
    CKepVector<CKepIDPtr<ScenMissionPlan>> m_denyPlans;
    CKepVector<CKepIDPtr<ScenMissionPlan>> m_securePlans;
    CKepVector<CKepIDPtr<ScenMissionPlan>> m_constructPlans;
    CKepIDPtr<ScenEvent> m_crossingEvent;
};
