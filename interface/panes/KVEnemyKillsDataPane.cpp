/*
 * Fills the details of the enemy's losses from a table that ties each loss kind to its points
 * getter and its two text fields, so one loop writes every row.
 */
#include "interface/panes/KVEnemyKillsDataPane.h"

#include "interface/panes/KVObjectiveDataPane.h"
#include "interface/panes/KVObjectiveListBoxControl.h"
#include "interface/panes/KVPaneTemplates.h"
#include "scenario/core/ScenSide.h"

namespace {
// By loss kind: the fields of the points so far and of the most there are to win.
struct KillRow {
    // Must name the same loss as the getter beside it: the kind looks up value and maximum, the
    // getter gives the points won so far.
    int32_t kind;
    int32_t (ScenSide::*points)() const;
    UINT current;
    UINT maximum;
};
constexpr KillRow kKillRows[] = {{ScenSide::kLossPersonnel, &ScenSide::GetLossPoints1, 1103, 1109},
                                 {ScenSide::kLossVehicles, &ScenSide::GetLossPoints2, 1104, 1110},
                                 {ScenSide::kLossIndirectFire, &ScenSide::GetLossPoints3, 1107, 1108}};
} // namespace

void KVEnemyKillsDataPane::Create(WGContainerControl* parent, CPoint corner) {
    KVPaneTemplates::CreatePane(this, parent, corner, KVPaneTemplates::kEnemyKills);
}

void KVEnemyKillsDataPane::Fill(const ScenSide& side, int32_t total) {
    KVPaneTemplates::SetText(GetControl(KVObjectiveDataPane::kNameId),
                             KVObjectiveListBoxControl::kDestroyTheEnemy);
    for (const KillRow& row : kKillRows) {
        KVPaneTemplates::SetText(GetControl(row.current),
                                 KVObjectiveDataPane::PercentOfTotal((side.*row.points)(), total));
        // Widened to double before multiplying, so the product is not formed in integers: a value
        // of 5 with a maximum of 200 gives 1000.0.
        const double most = double(side.GetLossValue(row.kind)) * side.GetLossMaximum(row.kind);
        KVPaneTemplates::SetText(GetControl(row.maximum), KVObjectiveDataPane::PercentOfTotal(most, total));
    }
}
