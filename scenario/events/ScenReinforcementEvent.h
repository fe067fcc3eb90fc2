#pragma once

#include "persistence/CKepIDPtr.h"
#include "scenario/events/ScenEvent.h"

#include <cstdint>

class ScenForceGroup;
class ScenRealForce;
class ScenReinforcement;

// The arrival of a reinforcement: at a random minute of its window the arriving group is placed on
// the map around the arrival point, joins its side's groups and, unless a player commands it
// alone, its staff's command and plans. It runs after every other event of its minute.
class ScenReinforcementEvent : public ScenEvent {
    KEP_DECLARE_PERSISTENT(ScenReinforcementEvent)

public:
    static constexpr int32_t kClassID = 101;
    static constexpr CKepFloat kOrderKey = CKepFloat(2);
    // Told to the game document's observers when a reinforcement has arrived.
    static constexpr int32_t kArrivedNotice = 558001;

    ScenReinforcementEvent() = default;

    // The event part, then the reinforcement and the arriving group.
    void Serialize(CKepArchive& archive) override;
    // The arriving group goes with the event.
    void Remove() override;
    int32_t GetEventType() const override { return kTypeReinforcement; }
    void Execute() override;
    CKepFloat GetOrderKey() const override { return kOrderKey; }

    // Null when unset or not loadable.
    ScenReinforcement* GetReinforcement() const;
    ScenForceGroup* GetGroup() const;

    // Takes a minute of the reinforcement's window and builds the arriving group in the event's
    // database.
    void Initialise(ScenReinforcement* reinforcement);
    // Places the group on the map and does nothing else: the arrivals at the start of the game.
    void PlaceNow();

private:
    static void JoinSideGroups(const ScenForceGroup& group, const ScenRealForce& head);
    static void JoinCommand(ScenForceGroup& group, ScenRealForce& head);

    CKepIDPtr<ScenReinforcement> m_reinforcement;
    CKepIDPtr<ScenForceGroup> m_group;
};
