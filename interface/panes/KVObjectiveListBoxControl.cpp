/*
 * Keeps a sorted vector of rows beside the list box's items, one item for each row in the same
 * order, so that an item's index is also its row's index. SetRows replaces both together;
 * selection and drawing find the row by index after a range check. The static helpers turn a row's
 * figures into the number, height and colour that are drawn.
 */
#include "interface/panes/KVObjectiveListBoxControl.h"

#include "platform/framework/CDC.h"

#include <algorithm>
#include <cmath>

namespace {
// The share stands left of the bar; the bar is 6 pixels wide and 2 pixels short of the row.
constexpr int kShareMargin = 10;
constexpr int kObjectiveBarWidth = 6;
constexpr int kObjectiveBarInset = 2;
} // namespace

void KVObjectiveListBoxControl::SetRows(std::vector<Row> rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.maxPoints > b.maxPoints; });
    m_rows = std::move(rows);
    // The old items have to go first, or the new ones would no longer line up with m_rows.
    DeleteAllItems();
    for (const Row& row : m_rows)
        AddItem(row.name.c_str());
}

const KVObjectiveListBoxControl::Row* KVObjectiveListBoxControl::GetSelectedRow() const {
    const int index = GetSelectedItem();
    return index >= 0 && index < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<size_t>(index)]
                                                                 : nullptr;
}

int KVObjectiveListBoxControl::ShareText(float share) {
    // The cast cuts off the fraction, so the added half rounds: 0.126 becomes 13.1 and then 13.
    return static_cast<int>(share * 100 + 0.5f);
}

int KVObjectiveListBoxControl::FilledHeight(int32_t current, int32_t maximum, int innerHeight) {
    if (maximum == 0)
        return 0;
    // 30 of 80 points in 20 pixels is 7.5, which the added half turns into 8.
    const int filled = static_cast<int>(static_cast<double>(current) / maximum * innerHeight + 0.5);
    // Points above the maximum or below zero stay inside the bar. The inner max keeps the upper
    // bound from dropping below 0, which std::clamp does not allow.
    return std::clamp(filled, 0, std::max(innerHeight, 0));
}

COLORREF KVObjectiveListBoxControl::TextColour(const Row& row) {
    // Closed goes before held, so a held objective that is closed has the closed colour.
    if (!row.open)
        return kClosedColour;
    return row.held ? kHeldColour : kOpenColour;
}

void KVObjectiveListBoxControl::DrawItemContent(CDC* dc, CRect rect, int index) {
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return;
    const Row& row = m_rows[static_cast<size_t>(index)];
    const COLORREF savedText = dc->SetTextColor(TextColour(row));
    const COLORREF savedBack = dc->GetBkColor();
    CRect text(rect.left, rect.top, rect.right - kShareMargin, rect.bottom);
    dc->DrawText(row.name.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    dc->DrawText(std::to_string(ShareText(row.share)).c_str(), -1, &text,
                 DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
    DrawBar(dc,
            CRect(rect.right - kObjectiveBarWidth, rect.top + kObjectiveBarInset, rect.right,
                  rect.bottom - kObjectiveBarInset),
            row);
    dc->SetTextColor(savedText);
    dc->SetBkColor(savedBack);
}

void KVObjectiveListBoxControl::DrawBar(CDC* dc, CRect bar, const Row& row) {
    dc->Draw3dRect(&bar, kBarFrameColour, kBarFrameColour);
    CRect inner = bar;
    inner.DeflateRect(1, 1);
    dc->FillSolidRect(&inner, kBarEmptyColour);
    const int filled = FilledHeight(row.currentPoints, row.maxPoints, inner.Height());
    // Measured up from the bottom edge, so the bar grows upwards.
    if (filled > 0)
        dc->FillSolidRect(inner.left, inner.bottom - filled, inner.Width(), filled, kBarFilledColour);
}
