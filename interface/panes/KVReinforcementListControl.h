#pragma once

#include "foundation/KSDateTime.h"
#include "foundation/KSGeometry.h"
#include "wgui/controls/WGListBoxControl.h"
#include "wgui/replacement/WGControlReplacement.h"

#include <cstdint>
#include <vector>

class GameAnimForce;
class ScenSide;

// The reinforcements still to come for a side, earliest first, each with its unit symbol and its
// arrival time or window.
class KVReinforcementListControl : public WGListBoxControl {
public:
    static constexpr int kItemHeight = 33;

    struct Row {
        GameAnimForce* force = nullptr;
        KSDateTime arrivalFrom;
        KSDateTime arrivalUntil;
        KSDateTime due;
        KSPoint<int32_t> location;
        int32_t personnel = 0;
        int32_t afvs = 0;
        int32_t guns = 0;
        int32_t antiPersonnel = 0;
        int32_t antiArmour = 0;
        int32_t bombardment = 0;
    };

    // Builds the rows once for a side: the same side again changes nothing.
    void SetSide(ScenSide* side);
    ScenSide* GetSide() const { return m_side; }
    // Drops the rows due before the scenario's current time.
    void RemovePast();
    const std::vector<Row>& GetRows() const { return m_rows; }
    const Row* GetSelectedRow() const;

    int GetItemHeight(CDC* dc, int index) override;
    // The arrival time, the end of the window below it when there is one, and the unit symbol.
    void DrawItemContent(CDC* dc, CRect rect, int index) override;

private:
    void BuildRows();

    ScenSide* m_side = nullptr;
    std::vector<Row> m_rows;
};

// Supplies the reinforcement list for the list of the Reinforcements tab.
class KVReinforcementControlReplacer : public WGControlReplacement {
public:
    static constexpr int kListId = 5349;

    bool CreateReplacementControl(CWnd* win32Control, WGControl** result) override;
};
