/*
 * Helpers that fill a scenario database from an establishment and a map, and save it. The lookups
 * go through FindNamed, which throws instead of returning null, so callers use the result
 * unchecked. The functions that add objects store them in the given database and link them to the
 * force they are given.
 */
#include "tools/sample/ScenarioParts.h"

#include "data/estab/EstabForce.h"
#include "data/estab/EstabLoops.h"
#include "data/estab/EstabService.h"
#include "data/estab/EstabSide.h"
#include "data/map/Map.h"
#include "game/ScenarioVersion.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "tools/sample/SampleObjects.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {
constexpr int32_t kDataVersion = 48;
constexpr int32_t kScenarioNodeDataSize = 128;

// Visits every stored object of the class and keeps the first match, so later duplicates are
// ignored. The accept function can't capture anything, which is why the owner's name is passed to
// it as an argument.
template <class T>
T* FindNamed(CKepDatabase& establishment, int32_t classID, const std::string& name,
             bool (*accept)(const T&, const std::string&), const std::string& owner) {
    T* found = nullptr;
    ForEachStored<T>(&establishment, classID, [&](T& object) {
        if (!found && object.GetName() == name && accept(object, owner))
            found = &object;
    });
    if (!found)
        throw std::runtime_error("The establishment has no \"" + name + "\" of " + owner);
    return found;
}
} // namespace

EstabForce* FindTemplate(CKepDatabase& establishment, const char* service, const char* name) {
    return FindNamed<EstabForce>(
        establishment, EstabForce::kClassID, name,
        [](const EstabForce& force, const std::string& owner) {
            // A force without a service matches no owner and is passed over.
            const EstabService* service = force.GetService();
            return service && service->GetName() == owner;
        },
        service);
}

EstabSide* FindSide(CKepDatabase& establishment, const char* name) {
    // Sides are matched by name alone; the owner text serves only the error message.
    return FindNamed<EstabSide>(
        establishment, EstabSide::kClassID, name, [](const EstabSide&, const std::string&) { return true; },
        "the establishment");
}

KSPoint<int32_t> AtFraction(const Map& map, double x, double y) {
    // The fraction is cut off: 0.5 of a width of 1001 gives 500.
    return {static_cast<int32_t>(map.GetSize().GetCX() * x), static_cast<int32_t>(map.GetSize().GetCY() * y)};
}

// The force's sub units must be attached beforehand. The group starts from the force alone, and
// taking each sub unit off its detachments brings it in. The rebuild comes last so that it works
// from the final detachments.
ScenForceGroup* AddGroupOf(CKepDatabase& database, ScenRealForce& force) {
    auto* group = AddObject<ScenForceGroup>(database);
    group->SetForceAlone(&force);
    for (const CKepIDPtr<ScenRealForce>& subUnit : force.GetSubUnits())
        group->RemoveDetachment(subUnit.Get());
    group->RebuildDirectSubUnits();
    return group;
}

ScenCommander* AddCommander(CKepDatabase& database, ScenRealForce& force, int32_t rank,
                            const std::array<double, ScenCommander::kRatingCount>& ratings) {
    auto* commander = AddObject<ScenCommander>(database);
    commander->SetRank(rank);
    commander->SetRating1(Fixed(ratings[0]));
    commander->SetRating2(Fixed(ratings[1]));
    commander->SetRating3(Fixed(ratings[2]));
    commander->SetRating4(Fixed(ratings[3]));
    commander->SetRating5(Fixed(ratings[4]));
    force.SetCommander(commander);
    return commander;
}

bool SaveScenarioFile(CKepDatabase& scenario, const std::string& path, const CKepDatabase& establishment,
                      const Map& map, int32_t firstSaveCounter) {
    ScenarioVersion version;
    // Only the file names are kept, without their folders, the map's first and the establishment's
    // second. The version is written into the database before SaveAs, so that it is saved along
    // with the rest.
    version.firstText = std::filesystem::path(map.GetDatabase()->GetFileName()).filename().string();
    version.secondText = std::filesystem::path(establishment.GetFileName()).filename().string();
    version.Write(scenario);
    return scenario.SaveAs(path, kDataVersion, kScenarioNodeDataSize, firstSaveCounter);
}
