#pragma once

#include "wgui/controls/WGContainerControl.h"

#include <cstdint>

class KVEnemyKillsDataPane;
class KVObjectiveDataPane;
class KVObjectiveListBoxControl;

// The "Objectives" tab of the summary pane: the objectives list and, below it, the details of the
// row selected. Selecting an objective's row selects its marker on the map; a double click on it
// brings the map to it.
class KVScenarioTab : public WGContainerControl {
public:
    static constexpr UINT kListId = 1092;
    static constexpr UINT kPlaceHolderId = 5048;

    void Create(WGContainerControl* page);
    // Rebuilds the rows, takes the side's victory points and shows the details of the selected row.
    void Refresh();
    void ReceiveNotification(int code, WGControl* sender) override;
    bool CreateReplacementControl(UINT controlId, WGControl** result) override;

    KVObjectiveListBoxControl* GetList() const { return m_list; }
    KVObjectiveDataPane* GetObjectivePane() const { return m_objectivePane; }
    KVEnemyKillsDataPane* GetEnemyKillsPane() const { return m_enemyKillsPane; }
    int32_t GetTotal() const { return m_total; }

private:
    void BuildRows();
    void SelectRowAgain(bool destroyTheEnemyWasSelected);
    void ShowSelectedDetails();
    void SelectObjectiveOnMap();
    void CentreMapOnObjective();

    KVObjectiveListBoxControl* m_list = nullptr;
    KVObjectiveDataPane* m_objectivePane = nullptr;
    KVEnemyKillsDataPane* m_enemyKillsPane = nullptr;
    int32_t m_total = 0;
};
