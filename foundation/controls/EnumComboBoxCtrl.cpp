/*
 * Presents a table of values as an owner-drawn combo box. The list holds one placeholder string
 * per table entry, so a list index is also a table index, and selecting, measuring and drawing all
 * rely on that. The current choice is kept in m_value: IndexOf turns it into a list index, and a
 * selection change turns the index back into a value.
 */
#include "foundation/controls/EnumComboBoxCtrl.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CPaintDC.h"
#include "platform/graphics/GdiShapes.h"
#include "platform/graphics/GdiText.h"

namespace {

constexpr const char* kPlaceholderText = "Enum Item";

bool IsSeparator(const EnumComboEntry& entry) {
    return entry.value == EnumComboBoxCtrl::kSeparator;
}

// Selects a font into the DC while it lives; a window without a font of its own leaves the DC's.
class ScopedFont {
public:
    ScopedFont(CDC& dc, HFONT font)
        : m_dc(dc), m_previous(font ? dc.SelectObject(reinterpret_cast<HGDIOBJ>(font)) : nullptr) {}
    ~ScopedFont() {
        if (m_previous)
            m_dc.SelectObject(m_previous);
    }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;

private:
    CDC& m_dc;
    HGDIOBJ m_previous;
};

} // namespace

// A negative count is taken as an empty table, and entries is then not read. m_count must stay
// declared before m_value, whose initialiser uses it.
EnumComboBoxCtrl::EnumComboBoxCtrl(const EnumComboEntry* entries, int count)
    : m_entries(entries), m_count(count > 0 ? count : 0),
      m_value(m_count > 0 ? entries[0].value : kSeparator) {}

// Before the window exists only the value is stored, and PreSubclassWindow selects it later. An
// index of -1 clears the selection.
void EnumComboBoxCtrl::SetValue(int32_t value) {
    m_value = value;
    if (m_hWnd)
        SetCurSel(IndexOf(value));
}

bool EnumComboBoxCtrl::IsDisabled() const {
    return !IsWindowEnabled();
}

int EnumComboBoxCtrl::IndexOf(int32_t value) const {
    for (int index = 0; index < m_count; ++index)
        if (!IsSeparator(m_entries[index]) && m_entries[index].value == value)
            return index;
    return -1;
}

// The unsigned index lets one comparison refuse both indexes past the end and -1, which Windows
// uses for no selection and for the selection field.
const EnumComboEntry* EnumComboBoxCtrl::EntryAt(UINT index) const {
    return index < static_cast<UINT>(m_count) ? &m_entries[index] : nullptr;
}

void EnumComboBoxCtrl::PreSubclassWindow() {
    ResetContent();
    for (int index = 0; index < m_count; ++index)
        AddString(kPlaceholderText);
    // Index -1 sets the height of the selection field, not of a list entry.
    SetItemHeight(-1, static_cast<UINT>(m_editHeight));
    SetCurSel(IndexOf(m_value));
}

// Handles the control's own notification, reflected by the parent; TRUE marks it as dealt with.
BOOL EnumComboBoxCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(wParam)) == CBN_SELCHANGE) {
        OnSelectionChange();
        return TRUE;
    }
    return CComboBox::OnChildNotify(message, wParam, lParam, result);
}

// A separator cannot be chosen: the current value's entry comes back.
void EnumComboBoxCtrl::OnSelectionChange() {
    const EnumComboEntry* chosen = EntryAt(static_cast<UINT>(GetCurSel()));
    if (chosen && !IsSeparator(*chosen))
        m_value = chosen->value;
    else
        SetCurSel(IndexOf(m_value));
}

void EnumComboBoxCtrl::MeasureItem(LPMEASUREITEMSTRUCT measure) {
    const EnumComboEntry* entry = EntryAt(measure->itemID);
    if (!entry)
        measure->itemHeight = static_cast<UINT>(m_editHeight);
    else
        measure->itemHeight = static_cast<UINT>(IsSeparator(*entry) ? m_separatorHeight : m_itemHeight);
}

void EnumComboBoxCtrl::DrawItem(LPDRAWITEMSTRUCT draw) {
    CDC* dc = CDC::FromHandle(draw->hDC);
    const EnumComboEntry* entry = EntryAt(draw->itemID);
    const ScopedFont font(*dc, GetParent() ? GetParent()->GetFont() : nullptr);
    // A separator under the pointer is not highlighted, as it cannot be chosen.
    const bool highlighted = entry && !IsSeparator(*entry) && (draw->itemState & ODS_SELECTED);
    // The whole rectangle is filled first, because the text is drawn with a transparent background
    // and would otherwise lie over the old content.
    FillRect(*dc, &draw->rcItem, GetSysColorBrush(highlighted ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc->SetTextColor(GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc->SetBkMode(TRANSPARENT);
    if (entry)
        DrawItemContent(*dc, draw->rcItem, *entry);
}

void EnumComboBoxCtrl::DrawItemContent(CDC& dc, const RECT& area, const EnumComboEntry& entry) {
    if (IsSeparator(entry) || !entry.text)
        return;
    // DrawText takes a writable rectangle, so it gets a copy. DT_NOPREFIX shows an ampersand as
    // written.
    RECT text = area;
    ::DrawText(dc, entry.text, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void EnumComboBoxCtrl::OnPaint() {
    if (!IsDisabled()) {
        Default();
        return;
    }
    // Opened only on the disabled path: it begins the paint and validates the window, which
    // Default does for itself when the control is enabled.
    CPaintDC dc(m_hWnd);
    RECT client{};
    GetClientRect(&client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const ScopedFont font(dc, GetFont());
    dc.SetBkMode(TRANSPARENT);
    const int index = IndexOf(m_value);
    if (index >= 0)
        DrawItemContent(dc, client, m_entries[index]);
}

void DDX_EnumComboBox(CDataExchange* exchange, int id, int32_t& value) {
    DDX_ControlValue<EnumComboBoxCtrl>(exchange, id, value);
}
