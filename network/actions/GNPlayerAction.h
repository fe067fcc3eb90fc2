#pragma once

#include "foundation/KSGeometry.h"
#include "game/GamePlan.h"
#include "network/actions/GNAction.h"
#include "network/messages/NetClass.h"
#include "network/setup/GNGameSettings.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenPlayer.h"

#include <cstdint>
#include <memory>

// An action of one player: the player travels with it as a reference into the game's scenario.
class GNPlayerAction : public GNAction {
public:
    static constexpr int32_t kClassID = 101;

    // The player resolves in the archive's database, else in the current game document's.
    void Serialize(NetArchive& archive) override;
    // The current game document's local player.
    void SetLocalPlayer();
    void SetPlayer(ScenHumanPlayer* player) { m_player = player; }
    ScenHumanPlayer* GetPlayer() const { return m_player.Get(); }

protected:
    // Where the action's object references resolve: the archive's database, else the current game
    // document's, as a connection's reader has none of its own.
    static CKepDatabase* ReferenceDatabase(const NetArchive& archive);

private:
    CKepPtr<ScenHumanPlayer> m_player;
};

class GNChangeStaffSupportAction : public GNPlayerAction {
public:
    static constexpr int32_t kClassID = 102;

    explicit GNChangeStaffSupportAction(int32_t level = 0) : m_level(level) {}
    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;
    // The player's staff support becomes the level.
    void Execute() override;

private:
    int32_t m_level;
};

// The plan copy a send-orders action carries.
class GNPlan : public GamePlan {};

class GNSendOrdersAction : public GNPlayerAction {
public:
    static constexpr int32_t kClassID = 104;

    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;
    // The changed tasks of the plan and the ids of all, from the local player.
    void SetPlan(const GamePlan& plan);
    GNPlan& GetPlan();
    void Execute() override;

private:
    std::unique_ptr<GNPlan> m_plan;
};

class GNRequestStrikeAction : public GNPlayerAction {
public:
    static constexpr int32_t kClassID = 105;

    explicit GNRequestStrikeAction(const KSPoint<int32_t>& point = {0, 0}) : m_point(point) {}
    const NetClass& GetClass() const override;
    void Serialize(NetArchive& archive) override;
    const KSPoint<int32_t>& GetPoint() const { return m_point; }
    void Execute() override;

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
    void Serialize(NetArchive& archive) override;
    void Execute() override {}

    GNPlayerPreferences preferences;
};
