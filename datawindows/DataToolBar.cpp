/*
 * Places bitmap buttons side by side, each starting where the one before it ended. Create must run
 * before AddButton, since it supplies the parent, the button size and the starting point.
 */
#include "datawindows/DataToolBar.h"

#include <string>

DataToolBar::~DataToolBar() = default;

void DataToolBar::Create(CWnd* parent, int anchorId, int buttonWidth, int buttonHeight) {
    m_parent = parent;
    m_buttonSize = SIZE{buttonWidth, buttonHeight};
    // Stays all zero when the parent has no such control, so the row then starts at the parent's
    // client origin.
    RECT anchor{};
    if (CWnd* control = parent->GetDlgItem(anchorId)) {
        control->GetClientRect(&anchor);
        ::MapWindowPoints(control->m_hWnd, parent->m_hWnd, reinterpret_cast<LPPOINT>(&anchor), 2);
    }
    m_next = POINT{anchor.left, anchor.top};
}

void DataToolBar::AddButton(UINT commandId, const char* name) {
    auto button = std::make_unique<CBitmapButton>();
    const RECT area{m_next.x, m_next.y, m_next.x + m_buttonSize.cx, m_next.y + m_buttonSize.cy};
    button->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, area, m_parent, commandId);
    const std::string base(name);
    button->LoadBitmaps((base + "U").c_str(), (base + "D").c_str(), nullptr, (base + "X").c_str());
    m_buttons.push_back(std::move(button));
    m_next.x += m_buttonSize.cx;
}
