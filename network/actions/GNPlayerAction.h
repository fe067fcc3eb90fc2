#pragma once

#include "foundation/KSGeometry.h"
#include "game/GamePlan.h"
#include "network/actions/GNAction.h"
#include "network/messages/NetArchive.h"
#include "network/messages/NetClass.h"
#include "network/setup/GNGameSettings.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenPlayer.h"

#include <cstdint>
#include <memory>
#include <optional>

// An action of one player: the player travels with it as a reference into the game's scenario.
// Read from a frame, the action keeps its fields as they came: its references are resolved only on
// the game event thread, and a relay sends on exactly the bytes that arrived.
class GNPlayerAction : public GNAction {
public:
    static constexpr int32_t kClassID = 101;

    // The player, then the fields of the kind of action.
    void Serialize(NetArchive& archive) final;
    // Reads the kept fields again with the player and the other references resolved in the database.
    void ResolveReferences(CKepDatabase& database) override;
    // The player named by the kept fields, looked up in the database; the action stays as it is.
    // The player itself for an action that was not read from a frame.
    ScenHumanPlayer* FindPlayerIn(CKepDatabase& database) const;
    // The current game document's local player.
    void SetLocalPlayer();
    void SetPlayer(ScenHumanPlayer* player) { m_player = player; }
    // Null for an action read from a frame until its references are resolved.
    ScenHumanPlayer* GetPlayer() const { return m_player.Get(); }

protected:
    // The fields that follow the player.
    virtual void SerializeFields(NetArchive&) {}

private:
    void SerializePlayerAndFields(NetArchive& archive);

    CKepPtr<ScenHumanPlayer> m_player;
    std::optional<NetKeptFields> m_received;
};

class GNChangeStaffSupportAction : public GNPlayerAction {
public:
    static constexpr int32_t kClassID = 102;

    explicit GNChangeStaffSupportAction(int32_t level = 0) : m_level(level) {}
    const NetClass& GetClass() const override;
    // The player's staff support becomes the level.
    void Execute() override;

protected:
    void SerializeFields(NetArchive& archive) override;

private:
    int32_t m_level;
};

// The plan copy a send-orders action carries.
class GNPlan : public GamePlan {};

class GNSendOrdersAction : public GNPlayerAction {
public:
    static constexpr int32_t kClassID = 104;

    const NetClass& GetClass() const override;
    // The changed tasks of the plan and the ids of all, from the local player.
    void SetPlan(const GamePlan& plan);
    // Its tasks name no forces in an action read from a frame until its references are resolved.
    GNPlan& GetPlan();
    void Execute() override;

protected:
    void SerializeFields(NetArchive& archive) override;

private:
    std::unique_ptr<GNPlan> m_plan;
};

class GNRequestStrikeAction : public GNPlayerAction {
public:
    static constexpr int32_t kClassID = 105;

    explicit GNRequestStrikeAction(const KSPoint<int32_t>& point = {0, 0}) : m_point(point) {}
    const NetClass& GetClass() const override;
    const KSPoint<int32_t>& GetPoint() const { return m_point; }
    void Execute() override;

protected:
    void SerializeFields(NetArchive& archive) override;

private:
    KSPoint<int32_t> m_point;
};

class GNOfferSurrenderAction : public GNPlayerAction {
public:
    static constexpr int32_t kClassID = 106;

    const NetClass& GetClass() const override;
    // The side of the player's command offers to surrender.
    void Execute() override;
};

class GNAcceptSurrenderAction : public GNPlayerAction {
public:
    static constexpr int32_t kClassID = 107;

    const NetClass& GetClass() const override;
    // The enemy of the player's side surrenders.
    void Execute() override;
};

// A player's changed preferences. The preferences hold nothing yet, so executing it changes nothing.
class GNChangePreferencesAction : public GNPlayerAction {
public:
    static constexpr int32_t kClassID = 108;

    const NetClass& GetClass() const override;
    void Execute() override {}

    GNPlayerPreferences preferences;

protected:
    void SerializeFields(NetArchive& archive) override;
};
