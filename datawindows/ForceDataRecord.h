#pragma once

// A snapshot of everything the force data window shows of a force, taken when the window opens and at
// every refresh, so that the pages read one consistent state. A force without command or commander
// gives the fall-backs: "UNKNOWN" for texts, no rank and ratings of -1.

#include "foundation/CKepFloat.h"
#include "scenario/forces/ScenUnitHoldings.h"

#include <cstdint>
#include <string>
#include <vector>

class EstabForce;
class ScenBaseForce;

struct ForceDataRecord {
    static constexpr const char* kUnknown = "UNKNOWN";

    void LoadFromForce(const ScenBaseForce& force);

    std::string shortName;
    std::string name;
    EstabForce* establishment = nullptr;
    std::string commandName;
    int32_t deployment = 0;
    uint32_t personnel = 0;
    CKepFloat establishmentRatio;
    std::vector<ScenUnitEquipment> equipment;
    CKepFloat staffCapacity;
    CKepFloat basics;
    CKepFloat fuel;
    int32_t bridgeCount = 0;
    std::vector<ScenUnitAmmo> ammunition;
    std::string unitHistory;
    int32_t mapStatus = 0;
    CKepFloat cohesion;
    CKepFloat freshness;
    CKepFloat morale;
    CKepFloat experience;
    CKepFloat training;
    CKepFloat fitness;
    CKepFloat aggressiveness;
    CKepFloat stubbornness;
    std::string commanderTitle;
    std::string commanderName;
    int32_t commanderRank = -1;
    CKepFloat leadership;
    CKepFloat aggression;
    CKepFloat determination;
    CKepFloat efficiency;
    CKepFloat judgement;
    std::string biography;
};
