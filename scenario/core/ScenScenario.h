#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"
#include "foundation/KSGeometry.h"
#include "foundation/KSInstallList.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepPriorityQueue.h"
#include "persistence/CKepPtr.h"
#include "persistence/CKepVector.h"
#include "scenario/events/ScenEventCompare.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CKepDatabase;
class EstabFormationEffects;
class GridLoc;
class Map;
class MapMovementTable;
class MapObj;
class MapTerrainTable;
class ScenCommand;
class ScenCrossingPoint;
class ScenEvent;
class ScenRealForce;
class ScenSide;
class ScenWeatherRegion;
struct ForceInArea;

// The root of a scenario database and of the running game: the clock, the event queue, the sides,
// commands and weather regions, the player's set-up choices, the dig-in map and, while a game is
// loaded, the map it is played on with the scenario's own terrain table, the formation effects of
// the establishment and the scale of the forces' fire values.
//
// There is one current scenario per process: a new one becomes current, and when it goes the one
// it replaced is current again.
class ScenScenario : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenScenario)

public:
    static constexpr int32_t kClassID = 75;
    static constexpr int32_t kFireValueLevels = 10;
    // Told to the game document when the game has ended.
    static constexpr int32_t kGameEnded = 9008;
    // The first data version that stores the orders delay.
    static constexpr int32_t kOrdersDelayVersion = 38;
    // Historical weather.
    static constexpr int32_t kDefaultWeatherSetting = 3;
    // The radius of the grid-area disc of the forces' fire reach.
    static constexpr int32_t kFireReachRadius = 3000;
    // Walks up chains of parents and superiors give up after this many steps: a damaged file can
    // make a cycle of them.
    static constexpr int32_t kChainWalkLimit = 100;

    using EventQueue = CKepPriorityQueue<ScenQueuedEvent, ScenEventCompare>;

    ScenScenario();
    ~ScenScenario() override;

    void Serialize(CKepArchive& archive) override;

    // Null when no scenario is loaded.
    static ScenScenario* Get();
    // The current scenario's time: unset, or the calendar's start for the second, without one.
    static KSDateTime Now();
    static KSDateTime NowOrStart();
    // Parks the current scenario in the named-object table under "scenario", and makes the one
    // parked there current again; with nothing parked, no scenario is current.
    static void SaveCurrent();
    static void RestoreCurrent();

    // The clock. The game moves it a minute at a time; the setters serve the scenario's author.
    KSDateTime GetCurrentTime() const { return m_currentTime; }
    KSDateTime GetStartTime() const { return m_startTime; }
    KSDateTime GetEndTime() const { return m_endTime; }
    void SetCurrentTime(const KSDateTime& time);
    void SetStartTime(const KSDateTime& time);
    void SetEndTime(const KSDateTime& time);
    int32_t GetDay() const { return m_day; }
    void SetDay(int32_t day);
    bool IsEnded() const { return m_ended != 0; }
    // Ends the game; the game thread stops advancing it. Not counted as a change.
    void End() { m_ended = 1; }

    // Texts. Texts 2-6 are the author's, stored and carried.
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name);
    // Number 2-6; the empty text for any other.
    const std::string& GetText(int32_t number) const;
    void SetText(int32_t number, std::string text);
    // The name, or else the scenario file's name without its folder and its ".crs".
    std::string GetDisplayName() const;

    // The player's set-up choices.
    int32_t GetOptionByte() const { return m_optionByte; }
    void SetOptionByte(int32_t value);
    // The orders-delay factor; 0 or less switches the orders delay off.
    CKepFloat GetOrdersDelay() const { return m_ordersDelay; }
    void SetOption1(CKepFloat ordersDelay);
    int32_t GetWeatherSetting() const { return m_weatherSetting; }
    void SetOption2(int32_t weatherSetting);

    // Commands, sides and weather regions, in their stored order.
    const CKepVector<CKepIDPtr<ScenCommand>>& GetCommands() const { return m_commands; }
    void AddCommand(ScenCommand* command);
    // Takes out the first entry naming the command; a command not listed leaves the list as it is.
    void RemoveCommand(ScenCommand* command);
    const CKepVector<CKepIDPtr<ScenSide>>& GetSides() const { return m_sides; }
    void AddSide(ScenSide* side);
    const CKepVector<CKepIDPtr<ScenWeatherRegion>>& GetWeatherRegions() const { return m_weatherRegions; }
    void AddWeatherRegion(ScenWeatherRegion* region);
    // The region whose weather applies; null when the scenario names none.
    ScenWeatherRegion* GetWeatherRegion() const;
    void SetWeatherRegion(ScenWeatherRegion* region);

    // Calendar and weather.
    // The calendar days from the start's midnight that begin before the end.
    int32_t GetDayCount() const;
    // The next whole hour, from now, of high sun or of the sun setting in the region in force; a
    // day ahead when none comes within a day.
    KSDateTime GetHighSunTime() const;
    KSDateTime GetSunSettingTime() const;
    // How far one sees now against clear daylight: the weather's visibility times the light's.
    CKepFloat GetVisibilityFactor() const;
    // The weather and light indices of the region in force now: clear weather in full light
    // without one.
    void GetWeatherIndicesNow(int32_t& weatherIndex, int32_t& lightIndex) const;
    // How far one sees now, in whole metres; 0 without a map.
    int32_t GetVisibilityRange() const;

    // The map and the ground.
    Map* GetMap() const { return m_map; }
    // Null until a map is set.
    MapTerrainTable* GetTerrainTable() const { return m_terrainTable.get(); }
    // The movement grid of a movement class; null without a terrain table or for a class that has
    // none.
    MapMovementTable* GetMovementTable(int32_t movementClass) const;
    // The speed of the class through the point's cell as a fraction of full speed; 0 without a
    // grid.
    CKepFloat GetMovementFactorAt(int32_t movementClass, const KSPoint<int32_t>& point) const;
    // The highest dig-in posture reached in a coarse cell; 0 outside the map.
    int32_t GetCellDigInLevel(const GridLoc& cell) const;
    // Raises the cell's posture to the level when it is lower.
    void RaiseCellDigInLevel(const GridLoc& cell, int32_t level);
    int32_t GetMapRevision() const { return m_mapRevision; }
    int32_t GetEstablishmentRevision() const { return m_establishmentRevision; }

    // Finding things.
    // The crossing point whose middle is nearest the point, the earlier of equals; null without
    // one.
    ScenCrossingPoint* FindCrossingPointAt(const KSPoint<int32_t>& point) const;
    // Every force on the map whose footprint overlaps the rectangle; touching edges do not count.
    void FindForcesInArea(const KSRect<int32_t>& area, std::vector<ForceInArea>& found) const;
    // Every force on the map standing less than the radius from the point.
    void FindForcesNear(const KSPoint<int32_t>& point, int32_t radius,
                        std::vector<ScenRealForce*>& found) const;

    // The event queue.
    const EventQueue& GetEventQueue() const { return m_eventQueue; }
    // Queues an event of the scenario database whose time and order key are set.
    void ScheduleEvent(ScenEvent* event);
    // Takes the event off the queue; an event not queued leaves the queue as it is.
    void UnscheduleEvent(ScenEvent* event);
    // Loads every queued event, front to back.
    void LoadQueuedEvents();
    // While on, scheduling and removing look the events up around the change, so that every event
    // concerned is loaded. Process-wide, off at start.
    static void SetVerifyingEventQueue(bool verifying);
    static bool IsVerifyingEventQueue();

    // The game.
    // Turns the author's set-up into a game: weather, forces, reinforcements, first tasks and
    // reassessments, the sides' groups and the first recurring events. A scenario without a map
    // refuses with KSException.
    bool StartGame();
    // Ends a game minute: the clock moves on, the sides do their minute, and the game ends once
    // the clock has passed the end time.
    void AdvanceMinute();
    // A saved game's local player gets his game plan back in line with his plan's forces.
    bool RestorePlayerPlans();
    // Every side's victory ratio, then the document hears that the game has ended.
    void UpdateAllVictoryRatios();

    // Binding to the map and the establishment.
    // Stores the map, copies the current map's terrain table as the scenario's own, applies the
    // crossings and fits the scenario to the map. Null drops both.
    void SetMap(Map* map);
    // Writes the present state of every crossing into the scenario's terrain table.
    void ApplyCrossingPoints();
    // Sets the coarse cell size; fits the stored scenario to the map when the map file was saved
    // since the last fit.
    void FitToMap(CKepDatabase& mapDatabase);
    // Re-links sides and forces to their templates when the establishment file was saved since the
    // last fit; always files the establishment's formation effects by type.
    void FitToEstablishment(CKepDatabase& establishment);
    // The largest fire value of any template of the open document's establishment.
    void ComputeFireValueScale();
    CKepFloat GetFireValueScale() const { return m_fireValueScale; }
    void SetFireValueScale(CKepFloat scale);
    // The level 0-10 of a fire value on the scale: the first threshold the value does not exceed,
    // 10 above them all. The thresholds are worked out from the scale when first needed.
    int32_t GetFireValueLevel(int32_t fireValue) const;
    // Files every formation-effects record of the establishment under its type: the step of the fit
    // that runs every time.
    void TakeFormationEffects(CKepDatabase& establishment);
    // The record of a formation type; types above In-Situ use the record of Road Column. Null while
    // the establishment has given none.
    const EstabFormationEffects* GetFormationEffects(int32_t formationType) const;

private:
    static constexpr int32_t kFormationSlots = 13;
    static constexpr int32_t kTextCount = 4;

    // Game start, in its order.
    void ScheduleStartWeather();
    void PrepareForcesAndReinforcements();
    void DissolveInactiveForces();
    void BringInStartReinforcements(ScenSide& side, const KSDateTime& startTime);
    void InitialiseForces();
    void InitialiseForceOnMap(ScenRealForce& force);
    void ScheduleFirstReassessment(ScenRealForce& force);
    void PrepareSide(ScenSide& side);
    void PrepareSideForce(ScenRealForce& force, ScenRealForce* top);
    void PruneLocalGamePlan(ScenRealForce* top) const;

    // Binding.
    void RebuildCrossingPoints();
    void CreateCrossingPoints(MapObj* layer, int32_t kind);
    void MoveStoredPointsToPassableGround();
    void ComputeFireValueLevels() const;

    // The next hour from now whose sun state is the given one.
    KSDateTime FindSunTime(int32_t sunState) const;
    // The dig-in byte of a coarse cell; null outside the map.
    const char* FindDigInCell(const GridLoc& cell) const;
    void VerifyQueued(const ScenEventOrder& order) const;
    void DropUnloadableEvents();

    CKepPtr<Map> m_map;
    std::unique_ptr<MapTerrainTable> m_terrainTable;
    uint8_t m_ended = 0;
    KSDateTime m_currentTime;
    int32_t m_day = 1;
    EventQueue m_eventQueue;
    std::string m_name;
    std::array<std::string, kTextCount> m_texts;
    int32_t m_mapRevision = -1;
    std::string m_text6;
    int32_t m_establishmentRevision = -1;
    KSDateTime m_startTime;
    KSDateTime m_endTime;
    int32_t m_optionByte = 0;
    CKepFloat m_ordersDelay;
    CKepVector<CKepIDPtr<ScenCommand>> m_commands;
    CKepVector<CKepIDPtr<ScenSide>> m_sides;
    CKepVector<CKepIDPtr<ScenWeatherRegion>> m_weatherRegions;
    CKepIDPtr<ScenWeatherRegion> m_weatherRegion;
    int32_t m_weatherSetting = kDefaultWeatherSetting;
    CKepVector<char> m_digInMap;
    std::array<CKepPtr<EstabFormationEffects>, kFormationSlots> m_formationEffects;
    CKepFloat m_fireValueScale;
    mutable std::array<int32_t, kFireValueLevels> m_fireValueLevels{};
    KSInstallList<ScenScenario>::Entry m_installed;
};
