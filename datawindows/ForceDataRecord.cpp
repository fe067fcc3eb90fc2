/*
 * Copies what the data window shows of a force into one record, from names and supplies to ratings
 * and commander. LoadFromForce writes every field on each call, so a record can be loaded
 * repeatedly without keeping anything from the previous load. It takes no lock: the caller must
 * hold the force still for the whole call, or the fields may come from different moments. The
 * establishment is kept as a pointer, not copied.
 */
#include "datawindows/ForceDataRecord.h"

#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/forces/ScenBaseForce.h"
#include "scenario/forces/ScenRealForce.h"

namespace {

constexpr CKepFloat kNoRating = CKepFloat(-1);

void LoadCommander(ForceDataRecord& record, const ScenCommander* commander) {
    record.commanderTitle = commander ? commander->GetTitle() : ForceDataRecord::kUnknown;
    record.commanderName = commander ? commander->GetName() : ForceDataRecord::kUnknown;
    record.commanderRank = commander ? commander->GetRank() : -1;
    record.leadership = commander ? commander->GetRating1() : kNoRating;
    record.aggression = commander ? commander->GetRating2() : kNoRating;
    record.determination = commander ? commander->GetRating3() : kNoRating;
    record.efficiency = commander ? commander->GetRating4() : kNoRating;
    record.judgement = commander ? commander->GetRating5() : kNoRating;
    record.biography = commander ? commander->GetBio() : ForceDataRecord::kUnknown;
}

} // namespace

void ForceDataRecord::LoadFromForce(const ScenBaseForce& force) {
    shortName = force.GetShortName();
    name = force.GetFullName();
    establishment = force.GetEstabForce();
    const ScenCommand* command = force.GetCommand();
    commandName = command ? command->GetForceName() : kUnknown;
    deployment = force.GetDeployment();
    personnel = static_cast<uint32_t>(force.GetCount());
    establishmentRatio = force.GetPersonnelStrength();
    equipment.clear();
    force.ListEquipment(equipment);
    // Staff capacity and bridge count are read from real forces only. IsRealForce guards the
    // unchecked cast; other forces get a default capacity and no bridges.
    const auto* real = force.IsRealForce() ? static_cast<const ScenRealForce*>(&force) : nullptr;
    staffCapacity = real ? real->GetRatingComponentA() : CKepFloat();
    bridgeCount = real ? real->GetBridgeCount() : 0;
    ammunition.clear();
    force.ListAmmo(ammunition);
    basics = force.GetBasicsLevel();
    fuel = force.GetFuelLevel();
    unitHistory = force.GetHistory();
    mapStatus = force.GetMapStatus();
    cohesion = force.GetCohesion();
    // Freshness is the complement of fatigue: a fatigue of 0.25 gives 0.75.
    freshness = CKepFloat(1) - force.GetFatigueFraction();
    morale = force.GetMorale();
    experience = force.ReadExperience();
    training = force.ReadTraining();
    fitness = force.ReadFitness();
    aggressiveness = force.ReadAggro();
    stubbornness = force.GetStubbornness();
    LoadCommander(*this, force.GetCommander());
}
