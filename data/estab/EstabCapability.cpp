/*
 * Stores what a force may do with a task and turns its two formation masks into lists of formation
 * types. Both getters share one helper, so they treat order and empty masks alike.
 */
#include "data/estab/EstabCapability.h"

#include "ai/planning/FormationType.h"
#include "persistence/CKepArchive.h"

namespace {
void FillFormations(uint16_t mask, std::vector<int32_t>& formations) {
    // The caller's vector is replaced, not appended to.
    formations.clear();
    // Mask 0x0005 gives types 0 and 2. Bits at or above the type count are ignored, so a mask with
    // only such bits also ends in the fallback.
    for (int32_t type = 0; type < kFormationTypeCount; ++type)
        if (mask & (1u << type))
            formations.push_back(type);
    // Callers can therefore choose from the list without checking for an empty one.
    if (formations.empty())
        formations.push_back(kFormationVee);
}
} // namespace

void EstabCapability::Serialize(CKepArchive& archive) {
    archive.SerializeByte(allowed);
    archive.SerializeAsByte(planDoctrineType);
    archive.SerializeAsByte(taskDoctrineType);
    archive.SerializeShort(firstFormations);
    archive.SerializeShort(secondFormations);
    normalCompletionRate.Serialize(archive);
    planningCompletionRate.Serialize(archive);
    archive.SerializeStorable(readyTime);
}

bool EstabCapability::operator==(const EstabCapability& other) const {
    return allowed == other.allowed && planDoctrineType == other.planDoctrineType &&
           taskDoctrineType == other.taskDoctrineType && firstFormations == other.firstFormations &&
           secondFormations == other.secondFormations && normalCompletionRate == other.normalCompletionRate &&
           planningCompletionRate == other.planningCompletionRate && readyTime == other.readyTime;
}

void EstabCapability::GetAllowedFormations(std::vector<int32_t>& formations) const {
    FillFormations(firstFormations, formations);
}

void EstabCapability::GetSecondaryFormations(std::vector<int32_t>& formations) const {
    FillFormations(secondFormations, formations);
}
