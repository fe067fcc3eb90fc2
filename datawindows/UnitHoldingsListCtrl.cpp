/*
 * Shows holdings as rows of text, each tied to its own copy of the line it came from. The shared
 * template fills and empties the list, while the two derived lists supply only headings and cell
 * texts. A row's item data points at its copy in m_lines, so rows and copies must change together.
 */
#include "datawindows/UnitHoldingsListCtrl.h"

#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabEquipment.h"

template <class Item>
void UnitHoldingsListCtrl<Item>::PreSubclassWindow() {
    // Columns() belongs to the derived class and cannot be called from the base constructor, so
    // the headings are added here.
    EditListCtrl::PreSubclassWindow();
    int index = 0;
    for (const Column& column : Columns())
        InsertColumn(index++, column.heading, LVCFMT_LEFT, column.width);
}

template <class Item>
void UnitHoldingsListCtrl<Item>::SetLines(const std::vector<Line>& lines) {
    // Rows go before the copies they point to.
    DeleteAllItems();
    m_lines.clear();
    for (const Line& line : lines) {
        const int row = InsertItem(GetItemCount(), PlaceholderText());
        int column = 0;
        for (const std::string& text : CellTexts(line))
            SetItemText(row, column++, text.c_str());
        // Held by unique_ptr, so the address stored in the row stays valid when the vector grows.
        m_lines.push_back(std::make_unique<Line>(line));
        SetItemData(row, reinterpret_cast<DWORD_PTR>(m_lines.back().get()));
    }
}

template <class Item>
const typename UnitHoldingsListCtrl<Item>::Line* UnitHoldingsListCtrl<Item>::GetLine(int row) const {
    if (row < 0 || row >= GetItemCount())
        return nullptr;
    return reinterpret_cast<const Line*>(GetItemData(row));
}

template <class Item>
void UnitHoldingsListCtrl<Item>::OnDestroy() {
    m_lines.clear();
    EditListCtrl::OnDestroy();
}

// The member bodies are in this source file, so each item type in use needs its instantiation
// here.
template class UnitHoldingsListCtrl<EstabEquipment>;
template class UnitHoldingsListCtrl<EstabAmmo>;

std::vector<UnitEquipmentListCtrl::Column> UnitEquipmentListCtrl::Columns() const {
    return {{"Equipment Type", 50}, {"Name", 100}, {"Qty", 50}};
}

std::vector<std::string> UnitEquipmentListCtrl::CellTexts(const Line& line) const {
    const EstabEquipment* item = line.item.Get();
    // A line without an item still shows its quantity.
    return {item ? item->GetKindName() : "", item ? item->GetName() : "", std::to_string(line.quantity)};
}

std::vector<UnitAmmoListCtrl::Column> UnitAmmoListCtrl::Columns() const {
    return {{"Ammo Name", 150}, {"Quantity", 50}};
}

std::vector<std::string> UnitAmmoListCtrl::CellTexts(const Line& line) const {
    const EstabAmmo* item = line.item.Get();
    return {item ? item->GetName() : "", std::to_string(line.quantity)};
}
