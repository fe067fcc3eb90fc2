#pragma once

#include "data/map/MapContainer.h"
#include "data/map/MapFactors.h"
#include "foundation/CKepFloat.h"

#include <cstdint>

// A layer of one terrain kind with the attributes every terrain query reads: how high the
// feature stands, how it changes the two terrain effects, how fast each movement class crosses
// it and how much sight it takes away. Area and line layers derive from it.
class MapRegionLayer : public MapContainer {
    KEP_DECLARE_PERSISTENT(MapRegionLayer)

public:
    static constexpr int32_t kClassID = 31;
    static constexpr int32_t kEffectUses = 2;
    static constexpr int32_t kMovementClasses = 6;
    static constexpr int32_t kSightClasses = 10;

    void Serialize(CKepArchive& archive) override;
    void Accept(MapCode& visitor) override;

    // Metres above the ground.
    int32_t GetObstacleHeight() const { return m_obstacleHeight; }
    void SetObstacleHeight(int32_t height);
    // The getters answer an index out of range with the value that changes nothing (1.0 for a
    // factor, 0 for a loss), since movement and sight classes come from data files; the setters
    // ignore it.
    CKepFloat GetTerrainEffect(int32_t use) const;
    void SetTerrainEffect(int32_t use, CKepFloat value);
    CKepFloat GetMovementFactor(int32_t movementClass) const;
    void SetMovementFactor(int32_t movementClass, CKepFloat value);
    CKepFloat GetSightLoss(int32_t sightClass) const;
    // Whether the loss of every sight class lies between the two, both included.
    bool HasSightLossesWithin(CKepFloat least, CKepFloat most) const {
        return m_sightLosses.AllWithin(least, most);
    }
    void SetSightLoss(int32_t sightClass, CKepFloat value);

protected:
    MapRegionLayer() = default;

private:
    int32_t m_obstacleHeight = 0;
    MapFactors<kEffectUses> m_terrainEffects{CKepFloat(1)};
    MapFactors<kMovementClasses> m_movementFactors{CKepFloat(1)};
    MapFactors<kSightClasses> m_sightLosses;
};
