/*
 * Turns a force's holdings into list rows and draws them. Fill rebuilds the rows from the data,
 * and each goes through AddEntry, which stores it in m_entries and adds a list item.
 * DrawItemContent later finds the entry by its row index, so the two lists must stay in step.
 */
#include "interface/panes/KVForceEquipmentListControl.h"

#include "platform/framework/CDC.h"

#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabEquipment.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "mapview/GameAnimForceData.h"
#include "mapview/icons/Win32ForceIcons.h"
#include "platform/framework/CWnd.h"

namespace {

// The rows of the list: vehicles, then weapons, then ammunition, by establishment class.
struct EquipmentPass {
    int32_t classId;
    int kind;
};
constexpr EquipmentPass kEquipmentPasses[] = {
    {EstabVehicle::kClassID, KVForceEquipmentListControl::kVehicle},
    {EstabWeapon::kClassID, KVForceEquipmentListControl::kWeapon},
    {EstabAmmo::kClassID, KVForceEquipmentListControl::kAmmunition}};

// The name starts after the small icon.
constexpr int kEquipmentNameIndent = 20;
constexpr int kEquipmentIconDrop = 3;

// Whole units of a 20.12 level; none below 1.0.
int WholeSupplyUnits(CKepFloat level) {
    // A raw level of 10240 is 2.5 and gives 2; 4095 is just under 1.0 and gives 0, so Fill adds no
    // row for it.
    return level.GetRaw() >> 12;
}

} // namespace

void KVForceEquipmentListControl::Fill(const GameAnimForceData& data) {
    m_entries.clear();
    DeleteAllItems();
    // The whole equipment is scanned once per class, which groups the rows by class while keeping
    // the data's order within each group.
    for (const EquipmentPass& pass : kEquipmentPasses)
        for (const ScenUnitEquipment& line : data.equipment)
            if (const EstabEquipment* item = line.item.Get();
                item != nullptr && line.quantity != 0 && item->GetClassID() == pass.classId)
                AddEntry(pass.kind, item->GetName(), line.quantity);
    // Ammunition held apart from the equipment lines is listed only for a real force, not for a
    // record of one.
    if (data.isReal)
        for (const ScenUnitAmmo& line : data.ammunition)
            if (const EstabAmmo* item = line.item.Get(); item != nullptr && line.quantity != 0)
                AddEntry(kAmmunition, item->GetName(), line.quantity);
    if (WholeSupplyUnits(data.basicsLevel) >= 1)
        AddEntry(kBasics, "Basics", WholeSupplyUnits(data.basicsLevel));
    if (WholeSupplyUnits(data.fuelLevel) >= 1)
        AddEntry(kFuel, "Fuel", WholeSupplyUnits(data.fuelLevel));
}

void KVForceEquipmentListControl::AddEntry(int kind, const std::string& name, int count) {
    m_entries.push_back({kind, name, count});
    AddItem(name.c_str());
}

void KVForceEquipmentListControl::DrawItemContent(CDC* dc, CRect rect, int index) {
    // A row without an entry draws nothing instead of reading outside the vector.
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return;
    const Entry& entry = m_entries[static_cast<size_t>(index)];
    Win32ForceIcons::Instance().DrawSmallIcon(dc, CPoint(rect.left, rect.top + kEquipmentIconDrop),
                                              entry.kind);
    CRect text(rect.left + kEquipmentNameIndent, rect.top, rect.right, rect.bottom);
    dc->DrawText(entry.name.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    dc->DrawText(std::to_string(entry.count).c_str(), -1, &text, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
}

bool KVForceDataControlReplacer::CreateReplacementControl(CWnd* win32Control, WGControl** result) {
    // Any other id returns false with the result untouched; only the equipment list is replaced.
    if (win32Control->GetDlgCtrlID() != kEquipmentListId)
        return false;
    *result = new KVForceEquipmentListControl;
    return true;
}
