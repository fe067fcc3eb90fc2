#pragma once

// The equipment and ammunition lists of the force data window's Strength page: a report list with
// one row per line of what the force holds. Each row keeps its own copy of its line, dropped when
// the list is refilled or its window goes.

#include "data/estab/EstabQuantityLine.h"
#include "foundation/controls/EditListCtrl.h"

#include <memory>
#include <string>
#include <vector>

class EstabAmmo;
class EstabEquipment;

template <class Item>
class UnitHoldingsListCtrl : public EditListCtrl {
public:
    using Line = EstabQuantityLine<Item>;

    explicit UnitHoldingsListCtrl(bool readOnly = true) : m_readOnly(readOnly) {}

    // Replaces every row by one per line, in order.
    void SetLines(const std::vector<Line>& lines);
    // The copy a row keeps; null for a row that does not exist.
    const Line* GetLine(int row) const;
    int GetLineCount() const { return int(m_lines.size()); }

protected:
    struct Column {
        const char* heading;
        int width;
    };

    virtual std::vector<Column> Columns() const = 0;
    // A row's text until its cells are filled.
    virtual const char* PlaceholderText() const = 0;
    virtual std::vector<std::string> CellTexts(const Line& line) const = 0;

    bool CanEditCell(int, int) override { return !m_readOnly; }
    void PreSubclassWindow() override;
    void OnDestroy() override;

private:
    bool m_readOnly;
    std::vector<std::unique_ptr<Line>> m_lines;
};

class UnitEquipmentListCtrl : public UnitHoldingsListCtrl<EstabEquipment> {
public:
    using UnitHoldingsListCtrl::UnitHoldingsListCtrl;

protected:
    std::vector<Column> Columns() const override;
    const char* PlaceholderText() const override { return "Not Displayed"; }
    std::vector<std::string> CellTexts(const Line& line) const override;
};

class UnitAmmoListCtrl : public UnitHoldingsListCtrl<EstabAmmo> {
public:
    using UnitHoldingsListCtrl::UnitHoldingsListCtrl;

protected:
    std::vector<Column> Columns() const override;
    const char* PlaceholderText() const override { return "Undisplayed"; }
    std::vector<std::string> CellTexts(const Line& line) const override;
};
