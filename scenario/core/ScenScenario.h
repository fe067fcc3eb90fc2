#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"
#include "foundation/KSGeometry.h"
#include "foundation/KSInstallList.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepPtr.h"
#include "persistence/CKepVector.h"

#include <array>
#include <cstdint>
#include <memory>

class CKepDatabase;
class EstabFormationEffects;
class Map;
class MapMovementTable;
class MapTerrainTable;
class ScenSide;
class ScenWeatherRegion;

// The root of a scenario database and of the running game: the clock, the sides, the weather in
// force, and, while a game is loaded, the map it is played on with the scenario's own terrain
// table, the formation effects of the establishment and the scale of the forces' fire values.
// There is one current scenario per process: a new one becomes current, and when it goes the one
// it replaced is current again.
class ScenScenario : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenScenario)

public:
    static constexpr int32_t kClassID = 75;
    static constexpr int32_t kFireValueLevels = 10;

    ScenScenario();
    ~ScenScenario() override;

    // Null when no scenario is loaded.
    static ScenScenario* Get();

    KSDateTime GetCurrentTime() const { return m_currentTime; }
    KSDateTime GetStartTime() const { return m_startTime; }
    KSDateTime GetEndTime() const { return m_endTime; }
    void SetCurrentTime(const KSDateTime& time);
    void SetStartTime(const KSDateTime& time);
    void SetEndTime(const KSDateTime& time);

    Map* GetMap() const { return m_map; }
    // Null until a map is set.
    MapTerrainTable* GetTerrainTable() const { return m_terrainTable.get(); }
    // Stores the map and takes a copy of the current map's terrain table as the scenario's own,
    // which the game may change (bridges) without touching the map's. Null drops both.
    void SetMap(Map* map);
    // The movement grid of a movement class; null without a terrain table or for a class that has
    // none.
    MapMovementTable* GetMovementTable(int32_t movementClass) const;
    // The speed of the class through the point's cell as a fraction of full speed; 0 without a
    // grid.
    CKepFloat GetMovementFactorAt(int32_t movementClass, const KSPoint<int32_t>& point) const;

    // The record of a formation type; types above In-Situ use the record of Road Column. Null while
    // the establishment has given none.
    const EstabFormationEffects* GetFormationEffects(int32_t formationType) const;
    // Files every formation-effects record of the establishment under its type, a later record of
    // a type replacing an earlier one; types outside the table are passed over.
    void TakeFormationEffects(CKepDatabase& establishment);

    CKepFloat GetFireValueScale() const { return m_fireValueScale; }
    void SetFireValueScale(CKepFloat scale);
    // The level 0-10 of a fire value on the scale: the first threshold the value does not exceed,
    // 10 above them all. The thresholds are worked out from the scale when first needed.
    int32_t GetFireValueLevel(int32_t fireValue) const;

    const CKepVector<CKepIDPtr<ScenSide>>& GetSides() const { return m_sides; }
    void AddSide(ScenSide* side);
    // The region whose weather applies; null when the scenario names none.
    ScenWeatherRegion* GetWeatherRegion() const;
    void SetWeatherRegion(ScenWeatherRegion* region);

private:
    static constexpr int32_t kFormationSlots = 13;

    void ComputeFireValueLevels() const;

    KSDateTime m_currentTime;
    KSDateTime m_startTime;
    KSDateTime m_endTime;
    CKepVector<CKepIDPtr<ScenSide>> m_sides;
    CKepIDPtr<ScenWeatherRegion> m_weatherRegion;
    CKepFloat m_fireValueScale;
    mutable std::array<int32_t, kFireValueLevels> m_fireValueLevels{};
    CKepPtr<Map> m_map;
    std::unique_ptr<MapTerrainTable> m_terrainTable;
    std::array<CKepPtr<EstabFormationEffects>, kFormationSlots> m_formationEffects;
    KSInstallList<ScenScenario>::Entry m_installed;
};
