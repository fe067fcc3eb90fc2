#pragma once

#include "foundation/KSColor.h"
#include "tools/sample/SampleEquipment.h"

#include <array>
#include <cstdint>

class CKepDatabase;
class EstabService;

// How one nation's army of the sample names and draws its force templates.
struct SampleArmy {
    KSColor fillColour;
    KSColor lightEdgeColour;
    KSColor darkEdgeColour;
    KSColor labelColour;
    // Wheeled for guns towed by trucks, horse for horse-drawn guns.
    int32_t artilleryMovement;
    bool hasArmour;
    // Section, platoon, company, battalion, brigade, division.
    std::array<const char*, 6> infantry;
    // Machine-gun, mortar and anti-tank platoons.
    std::array<const char*, 3> support;
    // Section, platoon, company, battalion, brigade, division.
    std::array<const char*, 6> armour;
    // Section, platoon, battery, battalion, brigade, and the battalion's headquarters.
    std::array<const char*, 6> artillery;
    // Section, platoon, company, battalion.
    std::array<const char*, 4> engineers;
    // Battalion, brigade, division.
    std::array<const char*, 3> headquarters;
    // Section, platoon, company, battalion.
    std::array<const char*, 4> supply;
};

// Builds a service's force templates from section to division, each made of the templates below
// it, with its equipment, ammunition, strength, fire values and capabilities worked out from what
// it holds.
void BuildSampleForces(CKepDatabase& database, EstabService& service, const SampleKit& kit,
                       const SampleArmy& army);
