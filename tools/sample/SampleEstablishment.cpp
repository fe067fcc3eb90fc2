/*
 * Fills a database with a small order of battle and can save it to a file. The constant tables
 * hold the names, colours, ranks and formation factors, and the Make functions turn them into
 * database objects. BuildSampleEstablishment makes the equipment kits first, because the force
 * templates point at the kit's objects, then attaches nations to sides and services to nations,
 * working from the top down. Each service gets its ranks here and its force templates from
 * BuildSampleForces. WriteSampleEstablishment does the same on a database of its own and saves the
 * result.
 */
#include "tools/sample/SampleEstablishment.h"

#include "ai/planning/FormationType.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/estab/EstabNation.h"
#include "data/estab/EstabService.h"
#include "data/estab/EstabSide.h"
#include "foundation/KSImage.h"
#include "persistence/CKepBlob.h"
#include "persistence/CKepDatabase.h"
#include "tools/sample/SampleEquipment.h"
#include "tools/sample/SampleForces.h"
#include "tools/sample/SampleObjects.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {
constexpr int32_t kDataVersion = 48;
constexpr int32_t kEstabNodeDataSize = 128;
// Width and height of an insignia in pixels. At one byte a pixel the blob holds 16 * 16 = 256
// bytes.
constexpr int32_t kInsigniaSize = 16;

// The names in each list run from the smallest unit to the largest, and ForceBuilder picks them by
// position: infantry[0] names the section and infantry[5] the division. The artillery list differs
// in its last place, where index 5 names the headquarters of an artillery battalion.
const SampleArmy kDrovanianArmy = {
    .fillColour = KSColor(0x90, 0xA8, 0xC0),
    .lightEdgeColour = KSColor(0xD0, 0xE0, 0xF0),
    .darkEdgeColour = KSColor(0x30, 0x40, 0x58),
    .labelColour = KSColor(KSColor::kBlack),
    .artilleryMovement = kMovementWheeled,
    .hasArmour = true,
    .infantry = {"Rifle Section", "Rifle Platoon", "Rifle Company", "Infantry Battalion", "Infantry Brigade",
                 "Infantry Division"},
    .support = {"Machine Gun Platoon", "Mortar Platoon", "Anti-Tank Platoon"},
    .armour = {"Tank Section", "Tank Platoon", "Tank Company", "Tank Battalion", "Armoured Brigade",
               "Armoured Division"},
    .artillery = {"Gun Section", "Gun Platoon", "Field Battery", "Artillery Battalion", "Artillery Regiment",
                  "Artillery Headquarters"},
    .engineers = {"Pioneer Section", "Pioneer Platoon", "Pioneer Company", "Pioneer Battalion"},
    .headquarters = {"Battalion Headquarters", "Brigade Headquarters", "Division Headquarters"},
    .supply = {"Supply Section", "Transport Platoon", "Supply Company", "Supply Battalion"},
};

// With hasArmour false the armoured templates are not built, so the empty armour names are never
// read. Horse movement also takes the towing trucks from the gun sections and batteries.
const SampleArmy kMirelundArmy = {
    .fillColour = KSColor(0xA0, 0xA8, 0x78),
    .lightEdgeColour = KSColor(0xE0, 0xE8, 0xC0),
    .darkEdgeColour = KSColor(0x48, 0x50, 0x28),
    .labelColour = KSColor(KSColor::kBlack),
    .artilleryMovement = kMovementHorse,
    .hasArmour = false,
    .infantry = {"Fusilier Section", "Fusilier Platoon", "Fusilier Company", "Fusilier Battalion",
                 "Fusilier Brigade", "Fusilier Division"},
    .support = {"Machine Gun Platoon", "Mortar Platoon", "Anti-Tank Platoon"},
    .armour = {},
    .artillery = {"Gun Team", "Gun Platoon", "Horse Battery", "Horse Artillery Battalion",
                  "Horse Artillery Regiment", "Horse Artillery Staff"},
    .engineers = {"Sapper Section", "Sapper Platoon", "Sapper Company", "Sapper Battalion"},
    .headquarters = {"Battalion Staff", "Brigade Staff", "Division Staff"},
    .supply = {"Train Section", "Train Platoon", "Train Company", "Train Battalion"},
};

// The position of a name decides its size, not its wording: "Armoured Regiment" stands at index 3
// and so becomes a battalion, as "Field Regiment" does among the guns.
const SampleArmy kAubrianArmy = {
    .fillColour = KSColor(0xD8, 0xB0, 0x80),
    .lightEdgeColour = KSColor(0xF8, 0xE0, 0xC0),
    .darkEdgeColour = KSColor(0x70, 0x48, 0x20),
    .labelColour = KSColor(KSColor::kBlack),
    .artilleryMovement = kMovementWheeled,
    .hasArmour = true,
    .infantry = {"Infantry Section", "Infantry Platoon", "Infantry Company", "Infantry Battalion",
                 "Infantry Brigade", "Infantry Division"},
    .support = {"Machine Gun Platoon", "Mortar Platoon", "Anti-Tank Platoon"},
    .armour = {"Tank Section", "Tank Troop", "Tank Squadron", "Armoured Regiment", "Armoured Brigade",
               "Armoured Division"},
    .artillery = {"Gun Detachment", "Gun Troop", "Field Battery", "Field Regiment", "Artillery Group",
                  "Regimental Headquarters"},
    .engineers = {"Field Section", "Field Platoon", "Field Company", "Engineer Battalion"},
    .headquarters = {"Battalion Headquarters", "Brigade Headquarters", "Division Headquarters"},
    .supply = {"Supply Section", "Transport Platoon", "Transport Company", "Supply Column"},
};

// Both pointers refer to string literals, which last for the whole program, so nothing here needs
// freeing.
struct RankSpec {
    const char* name;
    const char* abbreviation;
};

// Ranks are added to the service in the order listed, from lowest to highest. The lists may differ
// in length: nine here, ten for Mirelund and eleven for Aubria.
const std::vector<RankSpec> kDrovanianRanks = {
    {"Private", "Pte"},       {"Corporal", "Cpl"},  {"Sergeant", "Sgt"},
    {"Sergeant-Major", "SM"}, {"Lieutenant", "Lt"}, {"Captain", "Capt"},
    {"Major", "Maj"},         {"Colonel", "Col"},   {"General", "Gen"},
};

const std::vector<RankSpec> kMirelundRanks = {
    {"Fusilier", "Fus"}, {"Lance-Corporal", "LCpl"}, {"Corporal", "Cpl"}, {"Sergeant", "Sgt"},
    {"Ensign", "Ens"},   {"Lieutenant", "Lt"},       {"Captain", "Capt"}, {"Commandant", "Cmdt"},
    {"Colonel", "Col"},  {"Marshal", "Mshl"},
};

const std::vector<RankSpec> kAubrianRanks = {
    {"Trooper", "Tpr"},
    {"Corporal", "Cpl"},
    {"Sergeant", "Sgt"},
    {"Warrant Officer", "WO"},
    {"Second Lieutenant", "2Lt"},
    {"Lieutenant", "Lt"},
    {"Captain", "Capt"},
    {"Major", "Maj"},
    {"Lieutenant-Colonel", "LtCol"},
    {"Brigadier", "Brig"},
    {"Major-General", "MajGen"},
};

// An insignia of stripes, different for every seed.
KSImage* MakeInsignia(CKepDatabase& database, int32_t seed) {
    // A pixel's value depends on the sum of its 4-pixel column and row, so the bands run
    // diagonally. With seed 10 the pixel at x 5, y 9 gives (1 + 2 + 10) % 3 = 1 and the value 110.
    // The largest value is 200 + seed, so a seed above 55 would wrap in the byte; the seeds used
    // here reach 31.
    auto* pixels = new CKepBlob;
    pixels->Resize(kInsigniaSize * kInsigniaSize);
    // The pointer from Lock is written through only until Unlock, and the pixels are complete
    // before the blob goes into the database.
    uint8_t* data = pixels->Lock();
    for (int32_t y = 0; y < kInsigniaSize; ++y)
        for (int32_t x = 0; x < kInsigniaSize; ++x)
            data[y * kInsigniaSize + x] = static_cast<uint8_t>(((x / 4 + y / 4 + seed) % 3) * 100 + seed);
    pixels->Unlock();
    database.Add(pixels);
    auto* image = new KSImage;
    image->SetFirstValue(kInsigniaSize);
    image->SetSecondValue(kInsigniaSize);
    image->SetData(pixels);
    database.Add(image);
    return image;
}

EstabSide* MakeSide(CKepDatabase& database, const char* name, const EstabSide::Figures& figures,
                    int32_t seed) {
    auto* side =
        AddSample<EstabSide>(database, name, std::string("The ") + name + " side of the sample battle");
    side->SetFigures(figures);
    // A side has one insignia and passes null for the second image, whereas a nation passes two.
    side->SetImages(MakeInsignia(database, seed), nullptr);
    return side;
}

// Uses up two seeds, seed and seed + 1, for the nation's two images. Callers must leave a gap
// between nations or they would share an insignia; seeds 10, 20 and 30 do so, and stay clear of
// the sides' 1 and 2.
EstabNation* MakeNation(CKepDatabase& database, EstabSide& side, const char* name, const char* nationality,
                        int32_t seed) {
    auto* nation = AddSample<EstabNation>(database, name, std::string("The nation of ") + name);
    nation->SetNationality(nationality);
    nation->SetImages(MakeInsignia(database, seed), MakeInsignia(database, seed + 1));
    side.AddNation(nation);
    return nation;
}

// The service gets its name from AddSample before BuildSampleForces runs, because the description
// of each force template quotes it.
void MakeService(CKepDatabase& database, EstabNation& nation, const char* name,
                 const std::vector<RankSpec>& ranks, const SampleKit& kit, const SampleArmy& army) {
    auto* service =
        AddSample<EstabService>(database, name, std::string("The land forces of ") + nation.GetName());
    nation.AddService(service);
    for (const RankSpec& rank : ranks)
        service->AddRank({rank.name, rank.abbreviation});
    BuildSampleForces(database, *service, kit, army);
}

// Factors are kept as plain doubles so that the table stays readable; MakeFormationEffects
// converts them to fixed-point values.
struct EffectsSpec {
    int32_t type;
    double timingBase;
    double frontageFactor;
    double depthFactor;
    std::array<double, EstabFormationEffects::kQuadrantCount> firstFactors;
    std::array<double, EstabFormationEffects::kQuadrantCount> secondFactors;
    std::array<uint8_t, EstabFormationEffects::kQuadrantCount> flags;
};

// One row for each formation type. The two echelons mirror each other: the first two entries of
// both factor lists change places, 0.8 and 0.9 on the left becoming 0.9 and 0.8 on the right. The
// square and the all-round defence have equal factors in all four quadrants.
const std::vector<EffectsSpec> kFormationEffects = {
    {kFormationMob, 0.9, 4.0, 4.0, {0.5, 0.5, 0.4, 0.3}, {1.3, 1.3, 1.3, 1.3}, {1, 1, 1, 1}},
    {kFormationRoadColumn, 1.0, 1.0, 2.0, {0.2, 0.2, 0.5, 0.1}, {0.7, 0.7, 1.6, 0.9}, {1, 1, 0, 0}},
    {kFormationLine, 0.5, 8.0, 1.5, {1.0, 1.0, 0.3, 0.1}, {0.8, 0.8, 1.3, 1.5}, {1, 1, 0, 0}},
    {kFormationSuccessiveLines, 0.6, 6.0, 4.0, {0.8, 0.8, 0.4, 0.2}, {0.9, 0.9, 1.2, 1.3}, {1, 1, 1, 0}},
    {kFormationSquare, 0.7, 4.0, 4.0, {0.6, 0.6, 0.6, 0.6}, {1.0, 1.0, 1.0, 1.0}, {1, 1, 1, 1}},
    {kFormationArrowhead, 0.5, 5.0, 5.0, {0.9, 0.9, 0.6, 0.2}, {0.9, 0.9, 1.1, 1.4}, {1, 1, 1, 0}},
    {kFormationLeftEchelon, 0.6, 6.0, 5.0, {0.8, 0.9, 0.7, 0.2}, {0.9, 0.8, 1.1, 1.4}, {1, 1, 1, 0}},
    {kFormationRightEchelon, 0.6, 6.0, 5.0, {0.9, 0.8, 0.7, 0.2}, {0.8, 0.9, 1.1, 1.4}, {1, 1, 1, 0}},
    {kFormationVee, 0.55, 6.5, 4.5, {0.9, 0.9, 0.5, 0.3}, {0.9, 0.9, 1.0, 1.2}, {1, 1, 1, 1}},
    {kFormationAllRoundDefense, 0.3, 4.5, 4.5, {0.7, 0.7, 0.7, 0.7}, {0.6, 0.6, 0.6, 0.6}, {1, 1, 1, 1}},
    {kFormationInSitu, 0.2, 5.0, 5.0, {0.8, 0.8, 0.5, 0.3}, {0.7, 0.7, 0.9, 1.0}, {1, 1, 1, 0}},
};

void MakeFormationEffects(CKepDatabase& database, const EffectsSpec& spec) {
    auto* effects = new EstabFormationEffects;
    EstabFormationEffects::Figures figures;
    figures.formationType = spec.type;
    figures.timingBase = Fixed(spec.timingBase);
    figures.frontageFactor = Fixed(spec.frontageFactor);
    figures.depthFactor = Fixed(spec.depthFactor);
    // The factors need converting one by one, while the flags already have the right type and are
    // copied whole below.
    for (size_t row = 0; row < figures.flags.size(); ++row) {
        figures.firstFactors[row] = Fixed(spec.firstFactors[row]);
        figures.secondFactors[row] = Fixed(spec.secondFactors[row]);
    }
    figures.flags = spec.flags;
    effects->SetFigures(figures);
    database.Add(effects);
}
} // namespace

void BuildSampleEstablishment(CKepDatabase& database) {
    // The kits must outlive the MakeService calls, which pass them on by reference. Both Axis
    // nations share one kit, so its objects enter the database once.
    const SampleKit axisKit = BuildAxisKit(database);
    const SampleKit coalitionKit = BuildCoalitionKit(database);

    EstabSide* axis =
        MakeSide(database, "Axis",
                 {.sideFactor = Fixed(2.5), .softInfluenceThreshold = 40, .hardInfluenceThreshold = 60}, 1);
    EstabSide* coalition =
        MakeSide(database, "Coalition",
                 {.sideFactor = Fixed(3.0), .softInfluenceThreshold = 35, .hardInfluenceThreshold = 55}, 2);

    EstabNation* drovania = MakeNation(database, *axis, "Drovania", "Drovanian", 10);
    MakeService(database, *drovania, "Drovanian Army", kDrovanianRanks, axisKit, kDrovanianArmy);
    EstabNation* mirelund = MakeNation(database, *axis, "Mirelund", "Mirelunder", 20);
    MakeService(database, *mirelund, "Mirelund Army", kMirelundRanks, axisKit, kMirelundArmy);
    EstabNation* aubria = MakeNation(database, *coalition, "Aubria", "Aubrian", 30);
    MakeService(database, *aubria, "Aubrian Army", kAubrianRanks, coalitionKit, kAubrianArmy);

    // Formation effects belong to no side or service, so they go straight into the database and
    // could be added at any point.
    for (const EffectsSpec& spec : kFormationEffects)
        MakeFormationEffects(database, spec);
}

bool WriteSampleEstablishment(const std::string& path) {
    // The database lives only for this call, so the file is all that remains of the sample
    // afterwards.
    CKepDatabase database;
    BuildSampleEstablishment(database);
    return database.SaveAs(path, kDataVersion, kEstabNodeDataSize, kSampleFirstSaveCounter);
}
