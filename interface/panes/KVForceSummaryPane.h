#pragma once

#include "foundation/CKepFloat.h"
#include "interface/panes/KVDataSummaryPane.h"

#include <cstdint>
#include <string>

class GameAnimForceData;
class KVForceEquipmentListControl;
class WGTabControl;

// The data pane of the selected forces: for one force its name, activity, posture, strength,
// equipment and, for the player's own forces, its ratings and commander, or for an enemy record the
// age and reliability of what is known; for several forces their combined strength.
class KVForceSummaryPane : public KVDataSummaryPane {
public:
    static constexpr UINT kNameId = 7001;
    static constexpr UINT kActivityId = 1090;
    static constexpr UINT kPostureId = 1091;
    static constexpr UINT kHistoryId = 1135;
    static constexpr UINT kBiographyId = 1130;
    // The tabs, in order.
    static constexpr int kStatusTab = 0;
    static constexpr int kEquipmentTab = 1;
    static constexpr int kInfoTab = 2;
    static constexpr int kCommanderTab = 3;

    // The activity text of a code 0 to 19 and the posture text of a code 0 to 8; empty outside.
    static std::string ActivityText(int32_t code);
    static std::string PostureText(int32_t code);
    // A 20.12 fraction as a whole percentage, the fraction dropped.
    static int BarPercentage(CKepFloat fraction);

    void Create(KVDataSummaryControl* control);
    // Applies while forces and no reinforcement are selected.
    bool ShowIfApplicable() override;

    WGTabControl* GetTabs() const { return m_tabs; }
    KVForceEquipmentListControl* GetEquipmentList() const { return m_equipmentList; }
    // The control of the id on one tab's page (ids repeat between tabs).
    WGControl* GetTabControl(int tab, UINT id) const;

private:
    void ShowOneForce(const GameAnimForceData& force);
    void ShowSeveralForces(GameAnimForceData& summary);
    void ShowOwnForceDetails(const GameAnimForceData& force);
    void ShowRecordDetails(const GameAnimForceData& record);
    void ClearInfoAndCommander();
    void ShowStatus(const GameAnimForceData& data);
    void ShowSecondColumn(const GameAnimForceData* data);
    void ShowSightingRows(bool show);
    void ResetScrollPositions();
    void SetText(int tab, UINT id, const std::string& text);
    void SetBar(int tab, UINT id, CKepFloat fraction);

    // Only compared, never followed: whether the force shown is the one shown before.
    const GameAnimForceData* m_lastForce = nullptr;
    WGTabControl* m_tabs = nullptr;
    KVForceEquipmentListControl* m_equipmentList = nullptr;
};
