#pragma once

#include "foundation/KSSubject.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"

#include <cstdint>
#include <string>

class ScenCommand;
class ScenPlayerPlan;

// Who commands one of the scenario's commands: a person at a machine or the staff AI alone.
class ScenPlayer : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenPlayer)

public:
    static constexpr int32_t kClassID = 76;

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
// without it the player does.
class ScenHumanPlayer : public ScenPlayer, public KSSubject {
    KEP_DECLARE_PERSISTENT(ScenHumanPlayer)

public:
    static constexpr int32_t kClassID = 77;
    // Told to the local player's observers when the staff support changes.
    static constexpr int32_t kStaffSupportChanged = 7701;

    ScenHumanPlayer() = default;

    // 1: the staff commands the top force; 0: the player does.
    int32_t GetStaffSupport() const { return m_staffSupport; }
    void SetStaffSupport(int32_t staffSupport);
    // Null when the player has none or it cannot be loaded.
    ScenPlayerPlan* GetPlayerPlan() const;
    void SetPlayerPlan(ScenPlayerPlan* plan);
    bool IsLocalPlayer() const;

private:
    int32_t m_staffSupport = 1;
    CKepIDPtr<ScenPlayerPlan> m_playerPlan;
};

// A command run by the staff AI alone.
class ScenComputerPlayer : public ScenPlayer {
    KEP_DECLARE_PERSISTENT(ScenComputerPlayer)

public:
    static constexpr int32_t kClassID = 78;

    ScenComputerPlayer() = default;

    bool IsComputer() const override { return true; }
};
