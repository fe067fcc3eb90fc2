#pragma once

#include "foundation/KSGeometry.h"
#include "game/GamePlan.h"
#include "network/GNAction.h"
#include "persistence/CKepIDPtr.h"

#include <cstdint>
#include <memory>

class ScenHumanPlayer;

// An action of one player: the player travels with it as a reference into the game's scenario.
class GNPlayerAction : public GNAction {
public:
    static constexpr int32_t kClassID = 101;

    void Serialize(CKepArchive& archive) override;
    // The current game document's local player.
    void SetLocalPlayer();
    void SetPlayer(ScenHumanPlayer* player) { m_player = player; }
    ScenHumanPlayer* GetPlayer() const { return m_player.Get(); }

private:
    CKepIDPtr<ScenHumanPlayer> m_player;
};

class GNChangeStaffSupportAction : public GNPlayerAction {
public:
    static constexpr int32_t kClassID = 102;

    explicit GNChangeStaffSupportAction(int32_t level = 0) : m_level(level) {}
    int32_t GetClass() const override { return kClassID; }
    void Serialize(CKepArchive& archive) override;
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

    int32_t GetClass() const override { return kClassID; }
    void Serialize(CKepArchive& archive) override;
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
    int32_t GetClass() const override { return kClassID; }
    void Serialize(CKepArchive& archive) override;
    const KSPoint<int32_t>& GetPoint() const { return m_point; }
    void Execute() override;

private:
    KSPoint<int32_t> m_point;
};

class GNOfferSurrenderAction : public GNPlayerAction {
public:
    static constexpr int32_t kClassID = 106;

    int32_t GetClass() const override { return kClassID; }
    // The side of the player's command offers to surrender.
    void Execute() override;
};

class GNAcceptSurrenderAction : public GNPlayerAction {
public:
    static constexpr int32_t kClassID = 107;

    int32_t GetClass() const override { return kClassID; }
    // The enemy of the player's side surrenders.
    void Execute() override;
};
