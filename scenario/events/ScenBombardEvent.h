#pragma once

#include "foundation/KSDuration.h"
#include "foundation/KSGeometry.h"
#include "scenario/events/ScenTaskEvent.h"

#include <cstdint>
#include <vector>

struct ForceInArea;
struct WeaponEffect;

// A force bombarding the location of its task this minute with its guns, mortars and rocket
// launchers.
class ScenBombardEvent : public ScenTaskEvent {
    KEP_DECLARE_PERSISTENT(ScenBombardEvent)

public:
    static constexpr int32_t kClassID = 138;
    // The display kind a bombardment starts from, before any weapon outranks it.
    static constexpr int32_t kFirstDisplayKind = 4;

    ScenBombardEvent() = default;

    // The task event's form, then the duration.
    void Serialize(CKepArchive& archive) override;
    int32_t GetEventType() const override { return kTypeBombard; }
    // 1.25 times the task's rate-of-fire factor.
    CKepFloat GetExertion() const override;

    // The length of bombardment the doctrine asked for; kept for the doctrine.
    KSDuration GetDuration() const { return m_duration; }
    void SetDuration(const KSDuration& duration);

    // Counts a weapon's shells towards the animation of the minute and raises its kind when the
    // weapon outranks it: mortars and guns by calibre, rocket launchers above all. Weapons that do
    // not bombard count nothing.
    static void UpdateDisplayKind(int32_t weaponKind, CKepFloat calibre, int32_t shells, int32_t& kind,
                                  int32_t& count);
    // 0-2: how heavy the explosions of the minute look for the kind and its shell count.
    static int32_t GetExplosionLevel(int32_t kind, int32_t count);
    // Lays one pattern over the struck forces: each record takes its share of the square and of the
    // weight, and the force its composition. With the flag 1 the forces keep their last
    // bombardment time.
    static void ApplyPattern(std::vector<ForceInArea>& struck, const WeaponEffect& effect,
                             const KSRect<int32_t>& square, CKepFloat weight, int32_t flag);

protected:
    // The bombardment itself waits for the combat effects on forces.
    void Perform() override {}

private:
    KSDuration m_duration = KSDuration(5);
};
