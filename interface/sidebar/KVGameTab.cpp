/*
 * Lays out six buttons and keeps the surrender button in step with the game. Create finds the
 * document, its local side and the enemy side, observes each, and shows the first state. Later
 * notifications either drop the pointer to a subject that is going away or recompute the button
 * from the pointers that remain.
 */
#include "interface/sidebar/KVGameTab.h"

#include "game/GameDocument.h"
#include "network/game/GNNetwork.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "wgui/controls/WGButtonControl.h"

namespace {

// Two columns and three rows with 4-pixel gaps: (182 - 4) / 2 = 89 wide and (96 - 8) / 3 = 29
// high, the division leaving one spare pixel at the bottom.
constexpr int kButtonWidth = (KVGameTab::kWidth - 4) / 2;
constexpr int kButtonHeight = (KVGameTab::kHeight - 8) / 3;
constexpr int kButtonPitchX = kButtonWidth + 4;
constexpr int kButtonPitchY = kButtonHeight + 4;

} // namespace

KVGameTab::~KVGameTab() = default;

void KVGameTab::Create(int x, int y, WGContainerControl* parent) {
    WGControl::Create(CRect(x, y, x + kWidth, y + kHeight), parent, "", UINT(-1));
    // The array fills row by row: index 5 is column 1, row 2, so its corner is at 93, 66.
    for (size_t index = 0; index < kButtons.size(); ++index) {
        const int left = int(index % 2) * kButtonPitchX;
        const int top = int(index / 2) * kButtonPitchY;
        WGButtonControl::New(CRect(left, top, left + kButtonWidth, top + kButtonHeight), this,
                             kButtons[index].text, kButtons[index].id);
    }
    GNNetwork* network = GNNetwork::GetCurrent();
    if (network && network->IsMultiPlayer())
        GetButton(kLoadGameId)->Enable(false);
    // Each lookup depends on the one before, so a current document that is not a game leaves all
    // three null, and Observe skips them.
    m_document = dynamic_cast<GameDocument*>(ScenarioDocument::GetCurrent());
    m_side = m_document ? m_document->GetLocalSide() : nullptr;
    m_enemy = m_side ? m_side->GetEnemySide() : nullptr;
    Observe(m_document);
    Observe(m_side);
    Observe(m_enemy);
    UpdateSurrenderButton();
}

void KVGameTab::Observe(KSSubject* subject) {
    if (subject)
        subject->Attach(this);
}

WGButtonControl* KVGameTab::GetButton(UINT id) {
    return dynamic_cast<WGButtonControl*>(GetControl(id));
}

void KVGameTab::ReceiveNotification(int32_t code, void* data) {
    switch (code) {
    case kSubjectGoingAway:
        // The cast matters: data holds the address of the KSSubject part, which may differ from
        // that of the whole object.
        if (data == static_cast<KSSubject*>(m_document))
            m_document = nullptr;
        if (data == static_cast<KSSubject*>(m_side))
            m_side = nullptr;
        if (data == static_cast<KSSubject*>(m_enemy))
            m_enemy = nullptr;
        break;
    case GameDocument::kEndOfGameShown:
    case GameDocument::kGameStopped:
    case ScenSide::kSurrenderChanged:
        UpdateSurrenderButton();
        break;
    default:
        break;
    }
}

// Dark once the game is stopped or the scenario over; "Accept" over "Surrender" while the enemy's
// offer stands.
void KVGameTab::UpdateSurrenderButton() {
    WGButtonControl* surrender = GetButton(kSurrenderId);
    const ScenScenario* scenario = m_document ? m_document->GetScenario() : nullptr;
    // Without a document the game counts as not over, so the button stays enabled.
    const bool over = m_document && (m_document->IsEnded() || (scenario && scenario->IsEnded()));
    surrender->Enable(!over);
    if (!over) {
        const bool offered = m_enemy && m_enemy->GetSurrenderState() == ScenSide::kSurrenderOffered;
        surrender->SetControlText(offered ? "Accept\n\rSurrender" : "Surrender");
    }
    surrender->Invalidate();
}
