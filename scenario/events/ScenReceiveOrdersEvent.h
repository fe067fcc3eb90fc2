#pragma once

#include "persistence/CKepIDPtr.h"
#include "persistence/CKepVector.h"
#include "scenario/events/BossTaskVersion.h"
#include "scenario/events/ScenEvent.h"

#include <cstdint>

class ScenHumanPlayer;
class ScenRealForce;
class ScenTask;

// Orders on their way from a headquarters or the player to a force: the tasks of the orders with
// their revisions, handed to the receiving force's plan scheduler when the event runs. While it is
// pending the event stands in the pending events of both forces and in the lists of its tasks.
class ScenReceiveOrdersEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenReceiveOrdersEvent)

public:
    static constexpr int32_t kClassID = 81;
    // Where the orders come from.
    enum OrderSource : int32_t { kFromSide = 0, kFromPlayer = 1, kFromSuperior = 2 };
    // The first data version that stores the replan mode and the delay flag apart.
    static constexpr int32_t kSeparateFlagsVersion = 45;

    ScenReceiveOrdersEvent() = default;

    void Serialize(CKepArchive& archive) override;
    // Leaves the forces' and the tasks' lists, then the queue and the database.
    void Remove() override;
    int32_t GetEventType() const override { return kTypeReceiveOrders; }
    // Hands the orders to the receiving force's plan scheduler; without a receiver (a damaged
    // file) it does nothing.
    void Execute() override;

    int32_t GetOrderSource() const { return m_orderSource; }
    void SetOrderSource(int32_t source);
    // Each null when unset or not loadable.
    ScenRealForce* GetIssuer() const;
    ScenHumanPlayer* GetPlayer() const;
    ScenRealForce* GetReceiver() const;
    ScenRealForce* GetActingForce() const override { return GetReceiver(); }
    // The event leaves the pending events of the force named before and joins the new one's.
    void SetIssuer(ScenRealForce* force);
    void SetPlayer(ScenHumanPlayer* player);
    void SetReceiver(ScenRealForce* force);
    int32_t GetReplanMode() const { return m_replanMode; }
    void SetReplanMode(int32_t mode);
    int32_t GetDelayFlag() const { return m_delayFlag; }
    void SetDelayFlag(int32_t flag);

    const CKepVector<BossTaskVersion>& GetTaskVersions() const { return m_taskVersions; }
    // Appends the task with its present revision; a task added twice stands twice.
    void AddTask(ScenTask* task);
    // Takes out the first entry of the task (of an unset reference for null).
    void RemoveTask(ScenTask* task);

private:
    void StoreForce(CKepIDPtr<ScenRealForce>& field, ScenRealForce* force);
    // Files of data versions before 45 keep one byte for the two.
    void SerializeOldFlags(CKepArchive& archive);

    int32_t m_orderSource = kFromSide;
    CKepIDPtr<ScenRealForce> m_issuer;
    CKepIDPtr<ScenHumanPlayer> m_player;
    CKepIDPtr<ScenRealForce> m_receiver;
    CKepVector<BossTaskVersion> m_taskVersions;
    int32_t m_replanMode = 0;
    int32_t m_delayFlag = 0;
};
