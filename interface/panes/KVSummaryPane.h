#pragma once

#include "foundation/KSObserver.h"
#include "interface/panes/KVDataSummaryPane.h"

#include <cstdint>

class KVReinforcementTab;
class KVScenarioTab;
class WGTabControl;

// The data pane shown when no other pane claims the selection: the scenario's name and end, and the
// tabs of the objectives and of the reinforcements still to come.
class KVSummaryPane : public KVDataSummaryPane, public KSObserver {
public:
    static constexpr UINT kScenarioNameId = 1022;
    static constexpr UINT kEndTimeId = 1125;
    static constexpr int kObjectivesTab = 0;
    static constexpr int kReinforcementsTab = 1;

    void Create(KVDataSummaryControl* control);
    // Always applies: fills the head and both tabs.
    bool ShowIfApplicable() override;
    // An objective selected on the map brings its tab forward.
    void ReceiveNotification(int32_t code, void* data) override;
    using KVDataSummaryPane::ReceiveNotification;

    WGTabControl* GetTabs() const { return m_tabs; }
    KVScenarioTab* GetScenarioTab() const { return m_scenarioTab; }
    KVReinforcementTab* GetReinforcementTab() const { return m_reinforcementTab; }

private:
    WGTabControl* m_tabs = nullptr;
    KVScenarioTab* m_scenarioTab = nullptr;
    KVReinforcementTab* m_reinforcementTab = nullptr;
};
