#pragma once

#include "data/estab/EstabForceIcon.h"
#include "foundation/CKepFloat.h"
#include "foundation/KSColor.h"
#include "foundation/KSDateTime.h"
#include "foundation/KSGeometry.h"
#include "scenario/forces/ScenUnitHoldings.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class EstabForce;
class GameAnimForce;
class ScenBaseForce;
class ScenIntelEnemyForce;
class ScenRealForce;
class ScenSide;

// Turns a colour of a unit symbol into the colour it is drawn in.
using ColourFunction = std::function<KSColor(KSColor)>;

// The displayed state of one force or intelligence record: what every pane, tooltip and map tool
// shows of it, copied from the simulation while the simulation stands still, so that the interface
// never reads the simulation while the game event thread writes it. A record without an owner
// serves as the summary of several selected forces.
//
// Fixed values are 20.12 (4096 is 1.0).
class GameAnimForceData {
public:
    // Recent activity.
    static constexpr int32_t kNoActivity = 0;
    static constexpr int32_t kEngaged = 1;
    static constexpr int32_t kUnderIndirectFire = 2;
    static constexpr int32_t kTookCasualties = 3;
    static constexpr int32_t kSurrendered = 4;

    // The times a real force last saw each kind of action.
    struct ActivityTimes {
        KSDateTime engaged;
        KSDateTime indirectFire;
        KSDateTime casualties;
        KSDateTime surrender;
    };

    explicit GameAnimForceData(GameAnimForce* owner);
    virtual ~GameAnimForceData() = default;
    GameAnimForceData(const GameAnimForceData&) = default;
    GameAnimForceData& operator=(const GameAnimForceData&) = default;

    // Everything but the names back to the state of a force not yet seen.
    void Reset();
    // Copies the force's displayed state; unless always is set, a force off the map keeps its old
    // data while a game runs.
    void Update(ScenBaseForce* force, bool always);
    // Refreshes a reinforcement that has not arrived, so that it shows its data beforehand.
    void UpdateReinforcement(ScenBaseForce* force);
    void UpdateCommander(ScenRealForce* force);
    // The four neighbours in the player's command tree and, without a superior, the icon whose
    // orders the force is part of.
    void UpdateLinks();
    void UpdateThreats();
    // The stored level, then the number of superiors above the icon, which becomes the stored level.
    void GetLevelChange(int& oldLevel, int& newLevel);

    // True, with the painter, when the symbol is to be tinted: selected, under a selected
    // superior, or an old picture of the enemy.
    bool GetIconPainter(ColourFunction& painter) const;
    KSColor GetPrimaryColour() const;
    KSColor GetSecondaryColour() const;
    KSPoint<int32_t> GetPosition() const;
    // The terrain of the map cell at the data's location; empty without a location or a map.
    std::string GetTerrainText() const;

    GameAnimForce* GetSuperior() const { return superior; }
    GameAnimForce* GetPrevious() const { return previous; }
    GameAnimForce* GetNext() const { return next; }
    GameAnimForce* GetFirstSubordinate() const { return firstSubordinate; }
    GameAnimForce* GetAttachedTo() const { return attachedTo; }
    // The outermost sibling one way along the links; the owner itself when it has none that way.
    GameAnimForce* GetFirstSibling() const;
    GameAnimForce* GetLastSibling() const;
    void MoveForceTo(const KSPoint<int32_t>& location) const;

    // The anti-personnel, anti-armour and bombardment values the establishment gives for the
    // personnel; 0 without an establishment record.
    int16_t EstimateCombatValueA() const;
    int16_t EstimateCombatValueB() const;
    int16_t EstimateCombatValueC() const;
    // The stored value, or the estimate when it is 0.
    int16_t GetCombatValueA() const;
    int16_t GetCombatValueB() const;
    int16_t GetCombatValueC() const;

    // The situation icon 0 to 19: by the rout status, else by the activity state, else by the
    // current task's type; scoutedMission: the task or its mission's boss task is planned as a
    // secure-bridge task.
    static int32_t ComputeSituationIcon(int32_t routStatus, int32_t activityState, int32_t taskType,
                                        bool isStatic, bool scoutedMission);
    // The deployment icon 0 to 8: by the task state where it says, else by the deployment posture.
    static int32_t ComputeDeploymentIcon(int32_t taskState, int32_t deployment);
    // What happened last within the 5 minutes before now; equal times give the higher code.
    static int32_t ComputeRecentActivity(const ActivityTimes& times, const KSDateTime& now);
    // A threat value 1.3 times over, at most 1.0.
    static CKepFloat ThreatIntensity(CKepFloat threatValue);

    CKepFloat GetPersonnel() const { return personnel; }
    CKepFloat GetCohesion() const { return cohesion; }
    CKepFloat GetFatigue() const { return fatigue; }
    CKepFloat GetMorale() const { return morale; }
    CKepFloat GetSuppression() const { return suppression; }
    CKepFloat GetEquipment() const { return equipmentValue; }
    CKepFloat GetExperience() const { return experience; }
    CKepFloat GetTraining() const { return training; }
    CKepFloat GetFitness() const { return fitness; }
    CKepFloat GetCommanderAggro() const { return aggro; }
    CKepFloat GetStubbornness() const { return stubbornness; }
    CKepFloat GetLeadership() const { return leadership; }
    CKepFloat GetAggression() const { return aggression; }
    CKepFloat GetDetermination() const { return determination; }
    CKepFloat GetEfficiency() const { return efficiency; }
    CKepFloat GetJudgement() const { return judgement; }

    GameAnimForce* owner;
    bool isReal = true;
    bool ordersPending = false;
    EstabForceIcon icon;
    int32_t recentActivity = 0;
    KSPoint<int32_t> location;
    std::string fullName;
    KSColor sideColour1{KSColor::kWhite};
    KSColor sideColour2{KSColor::kBlack};
    std::string name;
    int32_t combatRole = 0;
    int32_t commandStatus = 1;
    int32_t overallStatus = 1;
    int32_t situationIcon = 0;
    int32_t deploymentIcon = 0;
    int32_t mapStatus = 4;
    uint8_t combatPower = 0;
    CKepFloat personnel;
    CKepFloat cohesion;
    CKepFloat fatigue;
    CKepFloat morale;
    int32_t routStatus = 0;
    CKepFloat facing;
    int32_t deployment = 0;
    int32_t formation = 11;
    // The frontage and depth of the force's footprint in metres, for its outline on the map.
    int32_t footprintWidth = 0;
    int32_t footprintDepth = 0;
    CKepFloat suppression;
    int32_t taskIcon = 26;
    int32_t taskState = 26;
    CKepFloat estabRating;
    // The force's effectiveness (ScenBaseForce::GetEffectiveness).
    CKepFloat extraValue1;
    CKepFloat artilleryAmmo;
    // Its ammunition held against its establishment's, and its level value.
    CKepFloat extraValue2;
    CKepFloat extraValue3;
    CKepFloat equipmentValue;
    int32_t personnelCount = 0;
    int32_t afvCount = 0;
    int32_t gunCount = 0;
    int16_t armour = 0;
    int16_t combatValueA = 0;
    int16_t combatValueB = 0;
    int16_t combatValueC = 0;
    // The strength of the force group a real force leads when it has attachments or detachments.
    bool hasGroupValues = false;
    int32_t groupTotalPersonnel = 0;
    int32_t groupTotalAfvs = 0;
    int32_t groupTotalGuns = 0;
    int16_t groupArmour = 0;
    int16_t groupAntiPersonnel = 0;
    int16_t groupAntiArmour = 0;
    int16_t groupBombardment = 0;
    std::vector<ScenUnitEquipment> equipment;
    std::vector<ScenUnitAmmo> ammunition;
    CKepFloat basicsLevel;
    CKepFloat fuelLevel;
    std::vector<std::pair<GameAnimForce*, CKepFloat>> threats;
    std::string ageText;
    std::string qualityText;
    GameAnimForce* attachedTo = nullptr;
    GameAnimForce* superior = nullptr;
    GameAnimForce* previous = nullptr;
    GameAnimForce* next = nullptr;
    GameAnimForce* firstSubordinate = nullptr;
    EstabForce* estabForce = nullptr;
    ScenSide* side = nullptr;
    int32_t ageState = 2;
    CKepFloat quality;
    int32_t level = 12;
    CKepFloat experience;
    CKepFloat training;
    CKepFloat fitness;
    CKepFloat aggro;
    CKepFloat stubbornness;
    std::string history;
    std::string commanderName;
    std::string commanderRank;
    std::string commanderText;
    std::string commanderBio;
    CKepFloat leadership;
    CKepFloat aggression;
    CKepFloat determination;
    CKepFloat efficiency;
    CKepFloat judgement;

private:
    // Steps 1 to 11 of a refresh; Update decides whether it runs.
    void Refresh(ScenBaseForce& force);
    void RefreshRealForce(ScenRealForce& force);
    void RefreshGroupValues(ScenRealForce& force);
    void RefreshRecord(ScenIntelEnemyForce& record);
    void RefreshCounts(ScenBaseForce& force);
    void RefreshSideColours(ScenBaseForce& force);
    void RefreshSituation(ScenBaseForce& force);
    ScenBaseForce* OwnerForce() const;
    GameAnimForce* OutermostSibling(GameAnimForce* GameAnimForceData::*link) const;
};

// Turns a record without an owner into the summary of the selected unit icons: counts and combat
// values summed, condition values averaged by the men of each force.
class SelectionSummary {
public:
    static void Compute(GameAnimForceData& summary);
    // The same over a given list of icons' data.
    static void Compute(GameAnimForceData& summary, const std::vector<const GameAnimForceData*>& forces);
};
