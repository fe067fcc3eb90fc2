#pragma once

#include "foundation/KSDuration.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"

#include <cstdint>
#include <string>

class ScenSide;
class ScenTask;

// One objective of a side: a task of the side (usually a Secure, Defend or Deny Bridge task on the
// objective) and what holding it is worth, a bonus for holding it when the task ends and points
// for every minute it is held between the task's objective time and its end. The side checks it
// every minute.
class ScenVictoryCondition : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenVictoryCondition)

public:
    static constexpr int32_t kClassID = 169;
    static constexpr int32_t kHeldMarker = 1;

    ScenVictoryCondition() = default;

    // Reading drops the placeholder names the scenario editor writes (one character, or the text
    // shown for a missing description), so that the display falls back to the task type's name.
    void Serialize(CKepArchive& archive) override;
    // Leaves its side's list, then the database.
    virtual void Delete();

    // Null when unset or not loadable.
    ScenSide* GetSide() const;
    void SetSide(ScenSide* side);
    ScenTask* GetTask() const;
    void SetTask(ScenTask* task);
    int32_t GetBonus() const { return m_bonus; }
    void SetBonus(int32_t bonus);
    int32_t GetPointsPerMinute() const { return m_pointsPerMinute; }
    void SetPointsPerMinute(int32_t points);
    bool IsHeldNow() const { return m_heldNow; }
    // The objective's marker on the map: kHeldMarker while it is held now, else 0.
    int32_t GetHeldMarker() const { return m_heldNow ? kHeldMarker : 0; }
    bool IsAchieved() const { return m_achieved; }
    KSDuration GetMinutesHeld() const { return m_minutesHeld; }
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name);
    const std::string& GetText2() const { return m_description; }
    void SetText2(std::string description);

    // The minute's check: whether the objective is held now, reporting a change to the side's
    // command, and scoring the minute or the bonus. An objective without task, group or head force
    // is passed over, and so is any minute outside the task's time and the minute on each side.
    void Check();

    // Points worked in 64 bits and held to the 32-bit range.
    int32_t GetPointsSoFar() const;
    int32_t GetFinalPoints() const;
    int32_t GetCurrentPoints() const;
    int32_t GetAchievedBonus() const;
    // What every minute of the scoring window would give; the window's first minute is not counted.
    int32_t GetMaxPoints() const;
    // The radius shown around the objective, as the task's doctrine gives it.
    int32_t GetObjectiveRadius() const;

private:
    CKepIDPtr<ScenSide> m_side;
    CKepIDPtr<ScenTask> m_task;
    int32_t m_bonus = 0;
    int32_t m_pointsPerMinute = 0;
    bool m_heldNow = false;
    bool m_achieved = false;
    KSDuration m_minutesHeld;
    std::string m_name;
    std::string m_description;
};
