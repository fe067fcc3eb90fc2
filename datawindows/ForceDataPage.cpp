/*
 * Fills the three pages of a force's data sheet from the window's record and, for a few values,
 * from the live force. A page's controls are bound once, when its dialog is made; after that the
 * window calls Update on the active page, which shows the name and symbol and hands over to the
 * page's own Load. Neither takes a lock, so the caller must keep the force still meanwhile.
 * Nothing is written back to the force: the one button handled here changes the window's record
 * alone.
 */
#include "datawindows/ForceDataPage.h"

#include "data/estab/EstabForce.h"
#include "data/estab/EstabService.h"
#include "datawindows/DataWindowTemplates.h"
#include "datawindows/ForceDataWindow.h"
#include "datawindows/PercentageLevelCtrl.h"
#include "foundation/KSBandTable.h"
#include "scenario/forces/ScenBandTables.h"
#include "scenario/forces/ScenBaseForce.h"
#include "scenario/forces/ScenRealForce.h"

#include <array>
#include <cstdio>

namespace {

constexpr int kNameId = 5010;
constexpr int kSymbolId = 5063;
// Ids are looked up inside one page's dialog, so a number may serve twice: 5012 is the
// establishment box on the Summary page and the commander's name on the Commander page, and 5148
// is the unit history on Summary and the bridge count on Strength.
constexpr int kEstablishmentId = 5012;
constexpr int kSuperiorId = 5084;
constexpr int kEquipmentId = 5086;
constexpr int kAmmunitionId = 5147;
constexpr int kDeploymentId = 5007;
constexpr int kRankId = 5013;

// The eight ratings of the Summary page and the five of the Commander page, each with its bands.
struct LevelField {
    int id;
    const KSBandTable* table;
    // A pointer to member, so that one loop can read a different rating from the record for each
    // row.
    CKepFloat ForceDataRecord::*field;
};

const std::array<LevelField, 8> kForceLevels{{
    {5275, &kForceCohesionBands, &ForceDataRecord::cohesion},
    {5276, &kForceFreshnessBands, &ForceDataRecord::freshness},
    {5277, &kForceMoraleBands, &ForceDataRecord::morale},
    {5278, &kForceExperienceBands, &ForceDataRecord::experience},
    {5279, &kForceTrainingBands, &ForceDataRecord::training},
    {5280, &kForceFitnessBands, &ForceDataRecord::fitness},
    {5281, &kAggressionBands, &ForceDataRecord::aggressiveness},
    {5282, &kForceStubbornnessBands, &ForceDataRecord::stubbornness},
}};

const std::array<LevelField, 5> kCommanderLevels{{
    {5168, &kCommanderLeadershipBands, &ForceDataRecord::leadership},
    {5164, &kAggressionBands, &ForceDataRecord::aggression},
    {5165, &kCommanderDeterminationBands, &ForceDataRecord::determination},
    {5140, &kCommanderEfficiencyBands, &ForceDataRecord::efficiency},
    {5167, &kCommanderJudgementBands, &ForceDataRecord::judgement},
}};

constexpr std::array<const char*, 5> kStatusNames{"On Map", "Destroyed", "Reinforcement",
                                                  "WITHDRAWAL - BAD VALUE", "Inactive"};
// The index of "Inactive" in kStatusNames; the two must change together.
constexpr int32_t kInactive = 4;

// The wide parameter takes the unsigned 32-bit personnel count as well as negative values without
// loss.
std::string Whole(long long value) {
    return std::to_string(value);
}

} // namespace

// --- ForceDataPage

BOOL ForceDataPage::OnInitDialog() {
    CDialog::OnInitDialog();
    // Only binds objects to the dialog's controls, which exist by the time WM_INITDIALOG arrives;
    // the values come later, through Update.
    m_symbol.SubclassWindow(::GetDlgItem(m_hWnd, kSymbolId));
    SetUpControls();
    return TRUE;
}

// The cast is unchecked: a page may only be added to a ForceDataWindow, and must have been added
// before this is called.
ForceDataWindow& ForceDataPage::GetWindow() const {
    return static_cast<ForceDataWindow&>(*GetSheet());
}

void ForceDataPage::Update() {
    const ForceDataRecord& record = GetWindow().GetRecord();
    const ScenBaseForce& force = GetWindow().GetForce();
    SetText(kNameId, record.name);
    if (record.establishment)
        m_symbol.SetSymbol(record.establishment->GetIcon(), record.shortName);
    else
        m_symbol.ShowForce(&force);
    Load(record, force);
}

void ForceDataPage::SetText(int id, const std::string& text) {
    ::SetDlgItemText(m_hWnd, id, text.c_str());
}

std::string ForceDataPage::DecimalText(CKepFloat value) {
    char text[32];
    // Dividing by the raw value of one turns the fixed-point number into a decimal: a raw value of
    // one and a half times kOne prints as 1.5. The longest "%.15g" result, with sign, point and
    // exponent, fits in the 32 characters.
    std::snprintf(text, sizeof text, "%.15g", value.GetRaw() / double(CKepFloat::kOne));
    return text;
}

void ForceDataPage::SetLevel(int id, CKepFloat value) {
    // Finds only a control that already has its own C++ object; an object of another type is
    // passed over without notice, as in SetLevelTable.
    if (auto* level = dynamic_cast<PercentageLevelCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, id))))
        level->SetValue(value);
}

void ForceDataPage::SetLevelTable(int id, const KSBandTable& table) {
    if (auto* level = dynamic_cast<PercentageLevelCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, id))))
        level->SetBandTable(&table);
}

// --- ForceDataPageSummary

ForceDataPageSummary::ForceDataPageSummary() : ForceDataPage("Summary", DataWindowTemplates::kSummaryPage) {}

const char* ForceDataPageSummary::StatusName(int32_t mapStatus) {
    // Checked before the cast to size_t, which would turn a negative status into a huge index.
    // Status 4 gives "Inactive"; 5 and -1 give the empty text.
    if (mapStatus < 0 || mapStatus >= int32_t(kStatusNames.size()))
        return "";
    return kStatusNames[size_t(mapStatus)];
}

void ForceDataPageSummary::SetUpControls() {
    for (const LevelField& level : kForceLevels)
        SetLevelTable(level.id, *level.table);
    m_deployment.SubclassWindow(::GetDlgItem(m_hWnd, kDeploymentId));
    m_establishment.SubclassWindow(::GetDlgItem(m_hWnd, kEstablishmentId));
    m_superior.SubclassWindow(::GetDlgItem(m_hWnd, kSuperiorId));
}

// Keeps text and button in step: the button is enabled only at status 0, "On Map".
void ForceDataPageSummary::ShowStatus(int32_t mapStatus) {
    SetText(5049, StatusName(mapStatus));
    ::EnableWindow(::GetDlgItem(m_hWnd, kRemoveFromMapId), mapStatus == 0);
}

void ForceDataPageSummary::Load(const ForceDataRecord& record, const ScenBaseForce& force) {
    SetText(5013, record.commandName);
    m_establishment.SetEstablishment(record.establishment);
    m_superior.ShowForce(force.GetSuperiorInCommand());
    if (record.establishment) {
        SetText(5095, Whole(force.GetWeaponValueA(1, 0)));
        SetText(5096, Whole(force.GetWeaponValueB(1, 0)));
        SetText(5097, Whole(force.GetStrengthA()));
    }
    ShowStatus(record.mapStatus);
    SetText(5092, Whole(record.personnel));
    // Adding a half before the conversion rounds the percentage to the nearest whole number: a
    // ratio of 0.756 becomes 75.6, then 76.1, and shows as 76.
    SetText(5170, Whole(ToInt(record.establishmentRatio * CKepFloat(100) + kFixedHalf)));
    for (const LevelField& level : kForceLevels)
        SetLevel(level.id, record.*level.field);
    m_deployment.SetValue(record.deployment);
    SetDecimal(5141, record.staffCapacity);
    SetText(5148, record.unitHistory);
}

BOOL ForceDataPageSummary::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The record is changed along with the controls, because a later Update would otherwise bring
    // the old status back. The mark lasts until the window reloads its record or is told of a map
    // status change.
    if (LOWORD(wParam) == kRemoveFromMapId && HIWORD(wParam) == BN_CLICKED) {
        // Only the display changes: the force stays where it is.
        GetWindow().GetRecord().mapStatus = kInactive;
        ShowStatus(kInactive);
        return TRUE;
    }
    return ForceDataPage::OnCommand(wParam, lParam);
}

// --- ForceDataPageStrength

ForceDataPageStrength::ForceDataPageStrength()
    : ForceDataPage("Strength", DataWindowTemplates::kStrengthPage) {}

void ForceDataPageStrength::SetUpControls() {
    m_equipment.SubclassWindow(::GetDlgItem(m_hWnd, kEquipmentId));
    m_ammunition.SubclassWindow(::GetDlgItem(m_hWnd, kAmmunitionId));
}

void ForceDataPageStrength::Load(const ForceDataRecord& record, const ScenBaseForce& force) {
    m_equipment.SetLines(record.equipment);
    m_ammunition.SetLines(record.ammunition);
    SetDecimal(5145, record.basics);
    SetDecimal(5146, record.fuel);
    // The count is written even when the field is then hidden; visibility follows the force's
    // present GetStrengthC, not the count.
    SetText(5148, Whole(record.bridgeCount));
    ::ShowWindow(::GetDlgItem(m_hWnd, 5148), force.GetStrengthC() > 0 ? SW_SHOW : SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, 5358), SW_SHOW);
}

// --- ForceDataPageCommander

ForceDataPageCommander::ForceDataPageCommander()
    : ForceDataPage("Commander", DataWindowTemplates::kCommanderPage) {}

void ForceDataPageCommander::SetUpControls() {
    for (const LevelField& level : kCommanderLevels)
        SetLevelTable(level.id, *level.table);
    m_rank.SubclassWindow(::GetDlgItem(m_hWnd, kRankId));
}

void ForceDataPageCommander::Load(const ForceDataRecord& record, const ScenBaseForce&) {
    SetText(5011, record.commanderTitle);
    SetText(5012, record.commanderName);
    // No establishment means no service, which leaves the rank box without a selection.
    m_rank.SetRanks(record.establishment ? record.establishment->GetService() : nullptr,
                    record.commanderRank);
    // Without a commander the record holds -1 for these ratings, and the level controls are handed
    // that value unchanged.
    for (const LevelField& level : kCommanderLevels)
        SetLevel(level.id, record.*level.field);
    SetText(5169, record.biography);
}
