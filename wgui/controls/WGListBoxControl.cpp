/*
 * Keeps the items, the selection and the scroll layout of a list. Drawing and hit testing both
 * walk the rows through ForEachRow, so a click is resolved with the same geometry that is painted.
 * A change of the items clears m_layoutValid, and the next Draw adds up the row heights and gives
 * the scroll bar its new range. The scroll bar comes from ReplaceControl or, failing that, from
 * the first Draw; until then the scroll position counts as 0.
 */
#include "wgui/controls/WGListBoxControl.h"

#include "platform/framework/CDC.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/controls/WGScrollBarControl.h"
#include "wgui/skin/WGGraphics.h"

#include <algorithm>

namespace {

constexpr COLORREF kFrameColor = RGB(32, 32, 16);
constexpr COLORREF kItemColor = RGB(255, 255, 192);
constexpr COLORREF kSelectionColor = RGB(0, 0, 0);
// Added once to each row's height, which leaves 2 above and 2 below the text; horizontally it is
// applied on both sides.
constexpr int kRowPadding = 4;
constexpr const char* kMeasuredLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

} // namespace

WGListBoxControl::WGListBoxControl() = default;

WGListBoxControl::~WGListBoxControl() = default;

void WGListBoxControl::AddItem(const char* text) {
    m_items.push_back(Item{text, 0});
    ItemsChanged();
}

void WGListBoxControl::InsertItem(int index, const char* text) {
    if (index < 0 || index > static_cast<int>(m_items.size()))
        return;
    m_items.insert(m_items.begin() + index, Item{text, 0});
    ItemsChanged();
}

void WGListBoxControl::DeleteItem(int index) {
    if (!IsItem(index))
        return;
    // With item 5 selected, deleting item 2 moves the selection to 4, which is the same item.
    if (m_selectedItem > index)
        --m_selectedItem;
    m_items.erase(m_items.begin() + index);
    ItemsChanged();
}

void WGListBoxControl::DeleteAllItems() {
    m_items.clear();
    m_selectedItem = -1;
    ItemsChanged();
}

void WGListBoxControl::SetSelectedItem(int index) {
    m_selectedItem = index;
    Invalidate();
}

const char* WGListBoxControl::GetItemText(int index) const {
    return IsItem(index) ? m_items[static_cast<size_t>(index)].text.GetString() : "";
}

DWORD WGListBoxControl::GetItemData(int index) const {
    return IsItem(index) ? m_items[static_cast<size_t>(index)].data : 0;
}

void WGListBoxControl::SetItemData(int index, DWORD data) {
    if (IsItem(index))
        m_items[static_cast<size_t>(index)].data = data;
}

int WGListBoxControl::GetItemFromPoint(CPoint local) {
    // Row heights come from GetItemHeight, which needs a device context even though nothing is
    // painted here.
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    int found = -1;
    ForEachRow(&screen, [&](int index, const CRect& row) {
        if (!row.PtInRect(local))
            return false;
        found = index;
        return true;
    });
    return found;
}

int WGListBoxControl::GetScrollPosition() const {
    return m_scrollBar ? m_scrollBar->GetScrollValue() : 0;
}

void WGListBoxControl::SetScrollPosition(int position) {
    if (m_scrollBar)
        m_scrollBar->SetScrollValue(position);
    Invalidate();
}

void WGListBoxControl::ReplaceControl(WGContainerControl* container, CWnd* win32Control) {
    WGControl::ReplaceControl(container, win32Control);
    MakeScrollBar();
}

void WGListBoxControl::Draw(CDC* dc) {
    // The scroll bar is used below without a further check, so it has to exist from here on.
    if (!m_scrollBar)
        MakeScrollBar();
    CRect rows = GetClientRect();
    dc->Draw3dRect(&rows, kFrameColor, kFrameColor);
    rows.DeflateRect(1, 1);
    WGGraphics::DrawPanelPatch(dc, rows);
    rows.right -= WGGraphics::kScrollBarWidth;
    if (!m_layoutValid) {
        // The old position is read before the range changes and handed back with it, so adding an
        // item does not send the list to the top.
        const int kept = m_scrollBar->GetScrollValue();
        int total = 0;
        for (int index = 0; index < static_cast<int>(m_items.size()); ++index)
            total += GetItemHeight(dc, index) + kRowPadding;
        // The range is at least the visible height. Ten rows of 16 + 4 make 200 and are used as
        // they are in a view of 100; three rows make 60 and are raised to 100.
        m_scrollBar->SetScrollParams(0, std::max(total, static_cast<int>(rows.Height())), rows.Height(),
                                     WGScrollBarControl::kOwnerLineStep, kept);
        m_layoutValid = true;
    }
    // Saving the state lets RestoreDC undo the clip, colour and background mode together. The clip
    // leaves out the scroll bar's strip, so it must be gone before the children are drawn.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&rows);
    dc->SetTextColor(kItemColor);
    dc->SetBkMode(TRANSPARENT);
    ForEachRow(dc, [this, dc, &rows](int index, const CRect& row) {
        // Rows below the view are skipped. Rows scrolled out above it are still drawn, and the
        // clip cuts them off.
        if (row.top < rows.bottom) {
            CRect content = row;
            content.DeflateRect(kRowPadding, 2);
            DrawItem(dc, content, index);
        }
        return false;
    });
    dc->RestoreDC(saved);
    WGContainerControl::Draw(dc);
}

void WGListBoxControl::Redraw(CDC* dc) {
    WGControl::Redraw(dc);
}

void WGListBoxControl::OnLButtonDown(CPoint local) {
    const int index = GetItemFromPoint(local);
    // A press below the last row keeps the selection and sends nothing.
    if (index == -1)
        return;
    // The selection changes before the notification, so a receiver that asks for the selected item
    // gets the new one.
    m_selectedItem = index;
    Invalidate();
    Notify(kWGNotify_ListItemClicked);
}

void WGListBoxControl::OnLButtonDblClick(CPoint local) {
    const int index = GetItemFromPoint(local);
    // A double click on a row that is not selected counts as a plain press, which selects it.
    if (index != -1 && index == m_selectedItem)
        Notify(kWGNotify_ListItemDoubleClicked);
    else
        OnLButtonDown(local);
}

void WGListBoxControl::OnMouseWheel(CPoint local, MouseWheelDirectionType direction) {
    if (m_scrollBar)
        m_scrollBar->OnMouseWheel(local, direction);
}

bool WGListBoxControl::IsTransparent() {
    return false;
}

void WGListBoxControl::DrawItem(CDC* dc, CRect rect, int index) {
    if (index == m_selectedItem) {
        CRect row = rect;
        // Undoes the deflation made in Draw so that the highlight fills the row: content from 2 to
        // 18 grows back to 0 to 20.
        row.InflateRect(kRowPadding, 2);
        dc->FillSolidRect(&row, kSelectionColor);
    }
    DrawItemContent(dc, rect, index);
}

void WGListBoxControl::DrawItemContent(CDC* dc, CRect rect, int index) {
    dc->DrawText(GetItemText(index), -1, &rect, DT_NOPREFIX | DT_SINGLELINE);
}

int WGListBoxControl::GetItemHeight(CDC* dc, int) {
    // -1 means not measured yet. The index is ignored, so rows share one height unless a derived
    // list overrides this.
    if (m_itemHeight == -1) {
        CRect measured(0, 0, 0, 0);
        m_itemHeight =
            dc->DrawText(kMeasuredLetters, -1, &measured, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    }
    return m_itemHeight;
}

void WGListBoxControl::ItemsChanged() {
    m_layoutValid = false;
    Invalidate();
}

void WGListBoxControl::MakeScrollBar() {
    m_scrollBar = WGScrollBarControl::CreateAtRightEdge(this);
    // A new scroll bar has no range for these items yet, so the next Draw must work it out.
    m_layoutValid = false;
}

template <class Visit>
void WGListBoxControl::ForEachRow(CDC* dc, Visit visit) {
    const int width = GetControlSize().cx - 16;
    // Scrolled rows start above the client area. At position 30 with rows of 20, row 0 spans -30
    // to -10 and row 1 spans -10 to 10, so a point at y 5 finds row 1.
    int top = -GetScrollPosition();
    for (int index = 0; index < static_cast<int>(m_items.size()); ++index) {
        const int height = GetItemHeight(dc, index) + kRowPadding;
        if (visit(index, CRect(0, top, width, top + height)))
            return;
        top += height;
    }
}
