#pragma once

#include "foundation/KSGeometry.h"
#include "foundation/KSSubject.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepVector.h"

#include <cstdint>
#include <string>

class ScenCommand;
class ScenPlayerPlan;
class ScenReport;
class ScenStrikeRequest;

// Who commands one of the scenario's commands: a person at a machine or the staff AI alone.
class ScenPlayer : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenPlayer)

public:
    static constexpr int32_t kClassID = 76;

    // The name and the command.
    void Serialize(CKepArchive& archive) override;
    // Lets go of the command when it still names this player, then leaves the database.
    virtual void Delete();
    virtual bool IsComputer() const { return false; }

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name);
    ScenCommand* GetCommand() const;
    // Moves the player to the command, unlinking it from the one it had; the same command again
    // changes nothing.
    void SetCommand(ScenCommand* command);

protected:
    ScenPlayer() = default;

private:
    std::string m_name;
    CKepIDPtr<ScenCommand> m_command;
};

// A person at a machine. With staff support the staff AI gives the orders of the side's top force;
// without it the player does. The player keeps the newest reports the staff posted to him, hands
// his strike requests to the side at once, and owns his player plan.
class ScenHumanPlayer : public ScenPlayer, public KSSubject {
    KEP_DECLARE_PERSISTENT(ScenHumanPlayer)

public:
    static constexpr int32_t kClassID = 77;
    // Told to the local player's observers when the staff support changes.
    static constexpr int32_t kStaffSupportChanged = 7701;
    // Told to the player's observers when a report reaches him; the data is the report.
    static constexpr int32_t kReportAdded = 7702;
    static constexpr int32_t kMaxReports = 12;
    enum StaffSupport : int32_t { kNoStaffSupport = 0, kTotalStaffManagement = 1 };

    ScenHumanPlayer() = default;

    // The skill level and the staff support are stored as one byte each.
    void Serialize(CKepArchive& archive) override;
    // Deletes the player plan too; reports and strike requests stay.
    void Delete() override;

    // Names the player and gives him a new, empty player plan.
    void ApplyNetworkSetup(std::string name, std::string text);
    const std::string& GetSecondText() const { return m_secondText; }
    int32_t GetSkillLevel() const { return m_skillLevel; }
    void SetSkillLevel(int32_t level);
    // Three preferences of the player at this machine, not stored.
    int32_t GetPreferenceA() const { return m_preferenceA; }
    int32_t GetPreferenceB() const { return m_preferenceB; }
    int32_t GetPreferenceC() const { return m_preferenceC; }

    // 1: the staff commands the top force; 0: the player does. Any other value does neither.
    int32_t GetStaffSupport() const { return m_staffSupport; }
    // While a game runs a change hands the top force over: from 1 to 0 the player's orders go out,
    // from 0 to 1 the player's tasks are dropped and the top force re-plans from its standing task.
    void SetStaffSupport(int32_t staffSupport);
    // Null when the player has none or it cannot be loaded.
    ScenPlayerPlan* GetPlayerPlan() const;
    void SetPlayerPlan(ScenPlayerPlan* plan);
    // Whether the current game document's player at this machine is this one.
    bool IsLocalPlayer() const;
    // Recomputes the forces the player commands, after a reorganisation or an arrival.
    void RebuildPlan();

    // An air strike of the player's own air support on the point (moved onto the map), due after
    // the side's strike delay; it goes to the side at once.
    void AddStrikeRequest(KSPoint<int32_t> target);
    // Hands every pending strike request to the side and empties the list.
    void ProcessStrikeRequests();
    const CKepVector<CKepIDPtr<ScenStrikeRequest>>& GetStrikeRequests() const { return m_strikeRequests; }

    // Keeps the report among the newest twelve, deleting older ones, then tells the observers.
    void AddReport(ScenReport* report);
    // Oldest first.
    const CKepVector<CKepIDPtr<ScenReport>>& GetReports() const { return m_reports; }

private:
    // The staff takes the top force back and re-plans it from the standing task running now.
    void HandTopForceToStaff(ScenPlayerPlan& plan);

    std::string m_secondText;
    int32_t m_skillLevel = 2;
    CKepVector<CKepIDPtr<ScenReport>> m_reports;
    CKepVector<CKepIDPtr<ScenStrikeRequest>> m_strikeRequests;
    int32_t m_staffSupport = kTotalStaffManagement;
    CKepIDPtr<ScenPlayerPlan> m_playerPlan;
    int32_t m_preferenceA = 3;
    int32_t m_preferenceB = 3;
    int32_t m_preferenceC = 2;
};

// A command run by the staff AI alone.
class ScenComputerPlayer : public ScenPlayer {
    KEP_DECLARE_PERSISTENT(ScenComputerPlayer)

public:
    static constexpr int32_t kClassID = 78;

    ScenComputerPlayer() = default;

    bool IsComputer() const override { return true; }
};
