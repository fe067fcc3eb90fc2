/*
 * Writes the figures of one reinforcement row into controls that Create loads from the
 * reinforcement data template, so Create has to come before Fill.
 */
#include "interface/panes/KVReinforcementDataPane.h"

#include "interface/panes/KVPaneTemplates.h"

#include <string>
#include <utility>

void KVReinforcementDataPane::Create(WGContainerControl* parent, CPoint corner) {
    KVPaneTemplates::CreatePane(this, parent, corner, KVPaneTemplates::kReinforcementData);
}

void KVReinforcementDataPane::Fill(const KVReinforcementListControl::Row& row) {
    // The ids are those of the template. Zeros are written as "0", so nothing remains of the row
    // shown before.
    const std::pair<UINT, int32_t> values[] = {{5098, row.personnel},  {5099, row.afvs},
                                               {5100, row.guns},       {5101, row.antiPersonnel},
                                               {5102, row.antiArmour}, {1134, row.bombardment}};
    for (const auto& [id, value] : values)
        KVPaneTemplates::SetText(GetControl(id), std::to_string(value));
}
