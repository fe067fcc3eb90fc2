#pragma once

#include "foundation/KSSubject.h"
#include "scenario/core/ScenDocumentServices.h"

#include <array>
#include <cstdint>

// The document of a game that runs without a front end: tests and tools give it the databases
// they opened. It answers as a game document does, except that nobody plays at this machine; its
// subject receives the game's notifications, and it keeps the seven statistics counters.
class ScenHeadlessDocument : public ScenDocumentServices {
public:
    ScenHeadlessDocument(CKepDatabase* establishment, CKepDatabase* map);

    bool IsGame() const override { return true; }
    bool IsEditor() const override { return false; }
    CKepDatabase* GetEstablishmentDatabase() const override { return m_establishment; }
    CKepDatabase* GetMapDatabase() const override { return m_map; }
    KSSubject& GetSubject() override { return m_subject; }
    ScenHumanPlayer* GetLocalPlayer() const override { return nullptr; }
    void CountEvent(int32_t kind) override;
    // Nobody plays here, so there is no game plan.
    void PruneGamePlan(ScenForceGroup*) override {}
    void ClearGamePlan() override {}
    bool IsGameRunning() const override { return m_running; }
    // The driver sets it once the game has started and its minutes are played.
    void SetGameRunning(bool running) { m_running = running; }
    int32_t NextGameTaskId() override { return m_nextGameTaskId++; }

    // How many events of a kind 0-6 were counted; 0 for any other kind.
    int32_t GetEventCount(int32_t kind) const;

private:
    CKepDatabase* m_establishment;
    CKepDatabase* m_map;
    KSSubject m_subject;
    std::array<int32_t, kEventKinds> m_eventCounts{};
    bool m_running = false;
    int32_t m_nextGameTaskId = 1;
};
