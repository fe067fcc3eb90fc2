#pragma once

// A row of small bitmap push buttons laid out from left to right inside a placeholder control of a
// dialog. Each button shows the bitmaps named after it with "U" (up), "D" (down) and "X" (disabled)
// appended, and sends its command id to the dialog like any push button.

#include "platform/framework/CBitmapButton.h"

#include <memory>
#include <vector>

class DataToolBar {
public:
    virtual ~DataToolBar();

    // The first button goes to the top-left corner of the anchor control's client area, in the
    // parent's coordinates.
    void Create(CWnd* parent, int anchorId, int buttonWidth, int buttonHeight);
    void AddButton(UINT commandId, const char* name);

    CBitmapButton* GetButton(int index) const { return m_buttons.at(static_cast<size_t>(index)).get(); }
    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }

private:
    CWnd* m_parent = nullptr;
    std::vector<std::unique_ptr<CBitmapButton>> m_buttons;
    POINT m_next{0, 0};
    SIZE m_buttonSize{0, 0};
};
