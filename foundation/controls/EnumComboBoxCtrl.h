#pragma once

#include "platform/framework/CComboBox.h"
#include "platform/framework/CDialog.h"

#include <cstdint>

struct EnumComboEntry {
    int32_t value;
    const char* text;
};

// An owner-drawn drop-down list over a fixed table of (value, text) entries, read and written by
// value. The value -1 marks a separator entry, which cannot be chosen. The table is not owned.
class EnumComboBoxCtrl : public CComboBox {
public:
    static constexpr int32_t kSeparator = -1;

    EnumComboBoxCtrl(const EnumComboEntry* entries, int count);

    // Selects the first entry with the value that is no separator (nothing when there is none); the
    // value becomes current either way.
    void SetValue(int32_t value);
    int32_t GetValue() const { return m_value; }
    bool IsDisabled() const;

    void DrawItem(LPDRAWITEMSTRUCT draw) override;
    void MeasureItem(LPMEASUREITEMSTRUCT measure) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    // Fills the list from the table (placeholder texts: the drawing uses the table) and selects the
    // current value.
    void PreSubclassWindow() override;
    // While disabled the current entry is drawn on the button face instead of the default painting.
    void OnPaint() override;
    // What an entry shows in its rectangle: the base draws its text on one line, centred vertically,
    // and nothing for a separator.
    virtual void DrawItemContent(CDC& dc, const RECT& area, const EnumComboEntry& entry);

    int m_itemHeight = 11;
    int m_separatorHeight = 5;
    int m_editHeight = 10;

private:
    // The first choosable entry with the value, or -1.
    int IndexOf(int32_t value) const;
    const EnumComboEntry* EntryAt(UINT index) const;
    void OnSelectionChange();

    const EnumComboEntry* m_entries;
    int m_count;
    int32_t m_value;
};

// Saving stores the control's current value, loading sets it. Nothing happens when no
// EnumComboBoxCtrl is attached to the control.
void DDX_EnumComboBox(CDataExchange* exchange, int id, int32_t& value);
