#pragma once

#include "foundation/KSDateTime.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"

#include <cstdint>
#include <string>

class ScenBaseForce;
class ScenHumanPlayer;

// What a report tells the player about.
enum ReportType : int32_t {
    kReportAirstrikeAvailable = 1,
    // A player's airstrike found no flight left when it came to be flown.
    kReportAirstrikeCalledOff = 2,
    // A force of the player's lost (destroyed, surrendered, reformed), or an enemy force destroyed
    // or surrendered.
    kReportForceLost = 3,
    kReportReinforcementArrived = 5,
    kReportTaskAbandoned = 7,
    // A force bunkered down or withdrew for a while.
    kReportForceHeldBack = 10,
    kReportMissionResult = 12,
    kReportMissionAbandoned = 13,
    kReportCrossingBlown = 15,
    kReportCrossingBlowFailed = 16,
    // To the enemy's player: an offer to surrender, or its expiry.
    kReportEnemySurrenderOffer = 17,
    // To the offering side's player: his offer received, or ignored.
    kReportOwnSurrenderOffer = 18,
    kReportObjective = 19,
    kReportCasualtyThreshold = 20,
    kReportRouting = 21,
    kReportForceDisbanded = 23,
};

// One "Sir, ..." message the staff posted to a human player, kept among the player's newest.
class ScenReport : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenReport)

public:
    static constexpr int32_t kClassID = 109;

    ScenReport() = default;

    // The value and the type are stored as one byte each.
    void Serialize(CKepArchive& archive) override;
    virtual void Delete() { DeleteFromDatabase(); }

    ScenHumanPlayer* GetPlayer() const;
    void SetPlayer(ScenHumanPlayer* player);
    // The force the report is about; null for several kinds.
    ScenBaseForce* GetForce() const;
    void SetForce(ScenBaseForce* force);
    KSDateTime GetTime() const { return m_time; }
    void SetTime(const KSDateTime& time);
    // 0, 1 or 2 as the generator gives it; the interface decides what to make of it.
    int32_t GetValue() const { return m_value; }
    void SetValue(int32_t value);
    // The map point of the event; (-1, -1) for none.
    KSPoint<int32_t> GetLocation() const { return m_location; }
    void SetLocation(const KSPoint<int32_t>& location);
    int32_t GetType() const { return m_type; }
    void SetType(int32_t type);
    const std::string& GetText() const { return m_text; }
    void SetText(std::string text);

private:
    CKepIDPtr<ScenHumanPlayer> m_player;
    CKepIDPtr<ScenBaseForce> m_force;
    KSDateTime m_time;
    int32_t m_value = 2;
    KSPoint<int32_t> m_location{-1, -1};
    int32_t m_type = 4;
    std::string m_text;
};
