#pragma once

#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepVector.h"

#include <cstdint>
#include <string>
#include <vector>

class ScenReinforcement;

// One of a side's plans of reinforcements, of which the game set-up chooses one. The schedule owns
// its reinforcements.
class ScenReinforcementSchedule : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenReinforcementSchedule)

public:
    static constexpr int32_t kClassID = 108;

    ScenReinforcementSchedule() = default;

    void Serialize(CKepArchive& archive) override;
    // Deletes the reinforcements with the schedule.
    virtual void Delete();

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name);
    // 0 standard, 1 favouring the schedule's own side, 2 favouring the enemy.
    int32_t GetKind() const { return m_kind; }
    void SetKind(int32_t kind);
    const CKepVector<CKepIDPtr<ScenReinforcement>>& GetReinforcements() const { return m_reinforcements; }
    void AddReinforcement(ScenReinforcement* reinforcement);
    // The caller deletes the reinforcement.
    void RemoveReinforcement(const ScenReinforcement* reinforcement);

    // Whether a reinforcement of the schedule is on the map from the current scenario's start: its
    // window opens and closes at that minute.
    bool CheckTimes() const;
    // Appends one text naming every unit of the schedule that would arrive nowhere; nothing when
    // all have an arrival location.
    void Validate(const std::string& ownerName, std::vector<std::string>& messages) const;

private:
    std::string m_name;
    int32_t m_kind = 0;
    CKepVector<CKepIDPtr<ScenReinforcement>> m_reinforcements;
};
