#pragma once

// A vertical list of text items with one selected item and a drawn scroll bar at its right edge.
// Derived lists draw richer rows by overriding DrawItem, DrawItemContent and GetItemHeight. A click
// on an item selects it and sends kWGNotify_ListItemClicked; a double click on the selected item
// sends kWGNotify_ListItemDoubleClicked.

#include "wgui/controls/WGContainerControl.h"

#include <vector>

class WGScrollBarControl;

class WGUI_API WGListBoxControl : public WGContainerControl {
public:
    WGListBoxControl();
    ~WGListBoxControl() override;

    void AddItem(const char* text);
    // Before the index; the count appends. The selected index stays as it is. Other indices are
    // ignored.
    void InsertItem(int index, const char* text);
    // The selection keeps its item when a row before it goes. Indices outside the items are ignored.
    void DeleteItem(int index);
    void DeleteAllItems();
    // Not range-checked: an index without item highlights nothing.
    void SetSelectedItem(int index);
    int GetSelectedItem() const { return m_selectedItem; }
    UINT GetItemCount() const { return static_cast<UINT>(m_items.size()); }
    // "" and 0 for an index outside the items.
    const char* GetItemText(int index) const;
    DWORD GetItemData(int index) const;
    void SetItemData(int index, DWORD data);
    // -1 when no row contains the point.
    int GetItemFromPoint(CPoint local);
    int GetScrollPosition() const;
    void SetScrollPosition(int position);

    // Takes the template's place and makes the scroll bar; the template's own items are not read.
    void ReplaceControl(WGContainerControl* container, CWnd* win32Control) override;
    void Draw(CDC* dc) override;
    // The rows depend on the scroll bar child, so a change redraws everything.
    void Redraw(CDC* dc) override;
    void OnLButtonDown(CPoint local) override;
    void OnLButtonDblClick(CPoint local) override;
    void OnMouseWheel(CPoint local, MouseWheelDirectionType direction) override;
    bool IsTransparent() override;

    // rect is the item's content rectangle: its row deflated by 4 horizontally and 2 vertically.
    virtual void DrawItem(CDC* dc, CRect rect, int index);
    virtual void DrawItemContent(CDC* dc, CRect rect, int index);
    // The height of an item's text, measured once in the device context's font.
    virtual int GetItemHeight(CDC* dc, int index);

protected:
    int m_selectedItem = -1;

private:
    struct Item {
        CString text;
        DWORD data = 0;
    };

    bool IsItem(int index) const { return index >= 0 && index < static_cast<int>(m_items.size()); }
    void ItemsChanged();
    // A list made with Create gets its scroll bar here, placed as ReplaceControl places it.
    void MakeScrollBar();
    // Calls visit(index, row) for each row from the top of the scrolled list; stops when it answers true.
    template <class Visit>
    void ForEachRow(CDC* dc, Visit visit);

    WGScrollBarControl* m_scrollBar = nullptr;
    bool m_layoutValid = false;
    int m_itemHeight = -1;
    std::vector<Item> m_items;
};
