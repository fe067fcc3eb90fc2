#pragma once

#include "foundation/KSColor.h"
#include "foundation/KSDuration.h"
#include "persistence/CKepStorable.h"

#include <cstdint>
#include <string>
#include <vector>

class ScenCommand;
class ScenScenario;
class ScenSide;

// What a player sees of a scenario before it is opened here: its name, description and length, and
// each side's reinforcement choices and commands.

// One command of a side's list.
class GNCommandDescription : public CKepStorable {
public:
    void Serialize(CKepArchive& archive) override;
    void Fill(const ScenCommand& scenCommand, int32_t commandDepth);

    std::string name;
    int32_t command = -1;
    KSColor colourA;
    KSColor colourB;
    int32_t valid = 1;
    // 0 for the side's top command, one more for each level below it.
    int32_t depth = 0;
};

class GNSideDescription : public CKepStorable {
public:
    static constexpr int32_t kMaxSchedules = 64;
    static constexpr int32_t kMaxCommands = 256;

    void Serialize(CKepArchive& archive) override;
    // With humanOnly, only the commands a person plays are listed (a saved game).
    void Fill(const ScenSide& side, bool humanOnly);

    std::string name;
    std::vector<std::string> schedules;
    // The top command first, then the sub-commands depth first.
    std::vector<GNCommandDescription> commands;

private:
    void AddCommands(const ScenCommand& command, int32_t commandDepth, bool humanOnly);
};

class GNScenarioDetails : public CKepStorable {
public:
    static constexpr int32_t kMaxSides = 16;

    void Serialize(CKepArchive& archive) override;
    void Fill(const ScenScenario& scenario);

    std::string name;
    std::string description;
    KSDuration duration;
    std::vector<GNSideDescription> sides;
};

// The label of a reinforcement-schedule kind for a side: "Standard", "Favour <side>", "Favour
// <enemy>", "No Reinforcements".
std::string ScheduleKindLabel(const ScenSide& side, int32_t kind);
// The scenario's description: its second text.
const std::string& ScenarioDescription(const ScenScenario& scenario);
