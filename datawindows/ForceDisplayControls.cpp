/*
 * Fills three display controls of the data pages. The deployment box takes its six entries from a
 * fixed table, while the establishment and rank boxes remember a pointer to what they were last
 * given, without owning it.
 */
#include "datawindows/ForceDisplayControls.h"

#include "ai/planning/DeploymentState.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabService.h"

#include <array>

namespace {

const std::array<EnumComboEntry, 6> kDeploymentEntries{{
    {kDeploymentUndeployed, kDeploymentStateNames[kDeploymentUndeployed]},
    {kDeploymentTakingCover, kDeploymentStateNames[kDeploymentTakingCover]},
    {kDeploymentDeployed, kDeploymentStateNames[kDeploymentDeployed]},
    {kDeploymentDugIn, kDeploymentStateNames[kDeploymentDugIn]},
    {kDeploymentEntrenched, kDeploymentStateNames[kDeploymentEntrenched]},
    {kDeploymentFortified, kDeploymentStateNames[kDeploymentFortified]},
}};

} // namespace

void EstabForceBox::PreSubclassWindow() {
    CStatic::PreSubclassWindow();
    // Replaces the control's text on binding, so the box reads "<NONE>" until an establishment is
    // set.
    ShowName();
}

void EstabForceBox::SetEstablishment(const EstabForce* establishment) {
    m_establishment = establishment;
    ShowName();
}

void EstabForceBox::ShowName() {
    SetWindowText(m_establishment ? m_establishment->GetName().c_str() : kNone);
}

DeploymentCtrl::DeploymentCtrl()
    : EnumComboBoxCtrl(kDeploymentEntries.data(), int(kDeploymentEntries.size())) {}

void RankComboBox::SetRanks(const EstabService* service, int32_t rankIndex) {
    if (service != m_service) {
        m_service = service;
        ResetContent();
        if (service) {
            for (const EstabRank& rank : service->GetRanks())
                AddString(rank.name.c_str());
            SetCurSel(0);
        }
    }
    // The count is taken after any refill, so the index is checked against the present list: with
    // five ranks, 4 selects the last, while 5 or -1 clears the selection.
    const bool known = m_service && rankIndex >= 0 && rankIndex < GetCount();
    SetCurSel(known ? rankIndex : -1);
}
