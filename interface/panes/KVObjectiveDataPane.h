#pragma once

#include "wgui/controls/WGContainerControl.h"

#include <cstdint>
#include <string>

class GameAnimTask;
class ScenVictoryCondition;

// The details of the objective selected in the Objectives tab: its name, its scoring time and the
// points it has given and may give, as shares of the side's victory points.
class KVObjectiveDataPane : public WGContainerControl {
public:
    static constexpr UINT kNameId = 5011;

    // "%0.1f" of value / total as a percentage; "0.0" for a total of 0.
    static std::string PercentOfTotal(double value, int32_t total);

    // Hidden, with its top-left corner at the point of the parent.
    void Create(WGContainerControl* parent, CPoint corner);
    // The name's scroll position goes back to the top when the objective is another than before.
    void Fill(const GameAnimTask& objective, const std::string& name, const ScenVictoryCondition* condition,
              int32_t total);

private:
    // Only compared, never followed.
    const GameAnimTask* m_shown = nullptr;
};
