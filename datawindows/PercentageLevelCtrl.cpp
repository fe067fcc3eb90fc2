/*
 * Draws a rating as two sunken boxes, band name and percentage, and lets each be changed through a
 * short-lived window. A press on the name opens a list that takes the mouse capture; a press on
 * the percentage opens an edit that takes the focus. They report back through PickBand or
 * EnterPercent, which end in SetValue and a repaint. List and edit are made with new and delete
 * themselves in PostNcDestroy, so nothing may touch them once their window is destroyed. Until a
 * band table is set, nothing is drawn and presses are ignored.
 */
#include "datawindows/PercentageLevelCtrl.h"

#include "foundation/KSBandTable.h"
#include "platform/base/Rects.h"
#include "platform/framework/CDialog.h"
#include "platform/graphics/Gdi.h"
#include "platform/window/User.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kPercentBoxWidth = 30;
// The percentage box and the gap beside it.
constexpr int kPercentSideWidth = 35;
constexpr COLORREF kReadOnlyFill = RGB(192, 192, 192);

// Adding a half before the conversion to int does the rounding: 0.625 becomes 62.5, then 63.
int RoundedPercent(CKepFloat value) {
    return ToInt(value * CKepFloat(100) + kFixedHalf);
}

// A sunken box filled one pixel inside.
void DrawPercentageBox(HDC dc, RECT area, HBRUSH fill) {
    DrawFrameControl(dc, &area, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    InflateRect(&area, -1, -1);
    FillRect(dc, &area, fill);
}

HFONT FontOf(HWND window) {
    return window ? reinterpret_cast<HFONT>(::SendMessage(window, WM_GETFONT, 0, 0)) : nullptr;
}

} // namespace

// --- PercentageLevelCtrl

void PercentageLevelCtrl::SetValue(CKepFloat value) {
    m_value = value;
    if (m_hWnd)
        Invalidate();
}

CString PercentageLevelCtrl::PercentText(CKepFloat value) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d%%", RoundedPercent(value));
    return CString(text);
}

// Splits the client area, leaving a gap of 5 pixels between the boxes. In a control 120 wide the
// name takes 0 to 85 and the percentage 90 to 120; with kPercentOnLeft the percentage takes 0 to
// 30 and the name 35 to 120.
void PercentageLevelCtrl::GetAreas(RECT& text, RECT& percent) const {
    RECT client{};
    GetClientRect(&client);
    text = client;
    percent = client;
    if (GetStyle() & kPercentOnLeft) {
        text.left += kPercentSideWidth;
        percent.right = percent.left + kPercentBoxWidth;
    } else {
        text.right -= kPercentSideWidth;
        percent.left = percent.right - kPercentBoxWidth;
    }
}

void PercentageLevelCtrl::PickBand(int index) {
    if (m_table && index >= 0 && index < KSBandTable::kBandCount)
        SetValue(m_table->GetMidValue(index));
}

// atoi stops at the first character that is not a digit, so "45%" counts as 45, and text without a
// leading number counts as 0.
void PercentageLevelCtrl::EnterPercent(const char* text) {
    const int percent = std::atoi(text);
    // Adding 50 before dividing by 100 rounds to the nearest raw step; 100 percent gives exactly
    // kOne.
    if (percent >= 0 && percent <= 100)
        SetValue(CKepFloat::FromRaw((percent * CKepFloat::kOne + 50) / 100));
}

void PercentageLevelCtrl::OnPaint() {
    PAINTSTRUCT paint{};
    // BeginPaint and EndPaint stay outside the table check, because a window whose update region
    // is never validated keeps receiving WM_PAINT.
    const HDC dc = BeginPaint(m_hWnd, &paint);
    if (m_table) {
        RECT text{};
        RECT percent{};
        GetAreas(text, percent);
        // Only the read-only brush is created here and deleted below; the system colour brush
        // belongs to Windows and must not be deleted.
        const HBRUSH fill = IsReadOnly() ? CreateSolidBrush(kReadOnlyFill) : nullptr;
        const HBRUSH face = fill ? fill : GetSysColorBrush(COLOR_WINDOW);
        DrawPercentageBox(dc, text, face);
        DrawPercentageBox(dc, percent, face);
        if (fill)
            DeleteObject(fill);
        const HFONT font = FontOf(::GetParent(m_hWnd));
        const HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        const char* name = m_table->GetBandName(m_value);
        TextOut(dc, text.left, text.top, name, static_cast<int>(std::strlen(name)));
        if (!IsReadOnly()) {
            // A square button inside the right end of the name box: for a box from 0 to 85 and 20
            // high it spans 66 to 84 across and 1 to 19 down.
            RECT arrow{text.right - (text.bottom - text.top) + 1, text.top + 1, text.right - 1,
                       text.bottom - 1};
            DrawFrameControl(dc, &arrow, DFC_SCROLL, DFCS_SCROLLDOWN);
        }
        const CString shown = PercentText(m_value);
        TextOut(dc, percent.left, percent.top, shown.GetString(), shown.GetLength());
        if (previousFont)
            SelectObject(dc, previousFont);
    }
    EndPaint(m_hWnd, &paint);
}

void PercentageLevelCtrl::OnLButtonDown(UINT, CPoint point) {
    if (IsReadOnly() || !m_table)
        return;
    RECT text{};
    RECT percent{};
    GetAreas(text, percent);
    if (PtInRect(&text, point)) {
        // Open expects screen coordinates and turns them into the list's own once its window
        // exists.
        ClientToScreen(&point);
        auto* list = new PercentageLevelListBox(this);
        if (!list->Open(point))
            delete list;
    } else if (PtInRect(&percent, point)) {
        OpenPercentEdit(percent);
    }
}

void PercentageLevelCtrl::OpenPercentEdit(const RECT& percent) {
    auto* edit = new PercentageLevelTextBox(this);
    if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, percent, this, 1)) {
        delete edit;
        return;
    }
    edit->SetFont(FontOf(::GetParent(m_hWnd)));
    edit->SetWindowText(std::to_string(RoundedPercent(m_value)).c_str());
    // The whole number is selected, so typing replaces it at once.
    edit->SetSel(0, -1);
    edit->SetFocus();
}

// --- PercentageLevelListBox

BOOL PercentageLevelListBox::Open(CPoint pressPoint) {
    RECT owner{};
    m_owner->GetWindowRect(&owner);
    const int width = owner.right - owner.left;
    int top = owner.bottom;
    // With a screen 1080 high and a control from 1010 to 1030, the list would end at 1097, so it
    // opens upwards from 943 instead.
    if (top + PercentageLevelCtrl::kListHeight > GetSystemMetrics(SM_CYSCREEN))
        top = owner.top - PercentageLevelCtrl::kListHeight;
    if (!CreateEx(0, "ListBox", "", WS_POPUP | WS_VISIBLE | WS_BORDER | LBS_NOINTEGRALHEIGHT, owner.left, top,
                  width, PercentageLevelCtrl::kListHeight, m_owner->m_hWnd, nullptr))
        return FALSE;
    SetFont(FontOf(m_owner->m_hWnd));
    if (const KSBandTable* table = m_owner->GetBandTable())
        for (int index = 0; index < KSBandTable::kBandCount; ++index)
            AddString(table->GetName(index));
    ScreenToClient(&pressPoint);
    m_pressPoint = pressPoint;
    // The button that opened the list is normally still down. Until the pointer leaves the small
    // area round the press point, its release counts as the end of a click and leaves the list
    // open.
    m_stillPressed = true;
    // With the capture the list also receives presses outside itself, which is how such a press
    // closes it.
    SetCapture();
    return TRUE;
}

bool PercentageLevelListBox::IsInside(CPoint point) const {
    RECT client{};
    GetClientRect(&client);
    return PtInRect(&client, point) != FALSE;
}

void PercentageLevelListBox::SelectAt(CPoint point) {
    const LRESULT item = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    // The high word is 0 only when the point lies in the list's client area; outside it the
    // earlier selection stays.
    if (HIWORD(item) == 0)
        SetCurSel(LOWORD(item));
}

void PercentageLevelListBox::Pick() {
    const int selection = GetCurSel();
    if (selection != LB_ERR)
        m_owner->PickBand(selection);
}

void PercentageLevelListBox::OnMouseMove(UINT flags, CPoint point) {
    if ((flags & MK_LBUTTON) && m_stillPressed) {
        const int dragX = GetSystemMetrics(SM_CXDRAG) / 2;
        const int dragY = GetSystemMetrics(SM_CYDRAG) / 2;
        // PtInRect excludes the right and bottom edges, hence the + 1. With a drag width of 4 and
        // a press at x 10, the pointer may move from 8 to 12 and still count as unmoved.
        const RECT still{m_pressPoint.x - dragX, m_pressPoint.y - dragY, m_pressPoint.x + dragX + 1,
                         m_pressPoint.y + dragY + 1};
        if (!PtInRect(&still, point))
            m_stillPressed = false;
    }
    SelectAt(point);
}

void PercentageLevelListBox::OnLButtonDown(UINT, CPoint point) {
    m_pressPoint = point;
    m_stillPressed = true;
    if (IsInside(point)) {
        SelectAt(point);
        Pick();
    }
    // Releasing the capture leads to OnCaptureChanged, which destroys the window and with it this
    // object, so it has to be the last statement. A press outside comes straight here and closes
    // the list without choosing.
    ReleaseCapture();
}

void PercentageLevelListBox::OnLButtonUp(UINT, CPoint point) {
    if (m_stillPressed)
        return;
    if (IsInside(point))
        Pick();
    ReleaseCapture();
}

// The one place where the list closes, whether it gave up the capture itself or another window
// took it.
void PercentageLevelListBox::OnCaptureChanged(CWnd*) {
    if (m_hWnd)
        DestroyWindow();
}

void PercentageLevelListBox::PostNcDestroy() {
    delete this;
}

// --- PercentageLevelTextBox

LRESULT PercentageLevelTextBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        // Asking for all keys keeps the dialog from taking Enter for its default button.
        return CEdit::WindowProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == static_cast<WPARAM>(VK_RETURN)) {
            Finish();
            // Finish has deleted this object, so the message must not go on to CEdit.
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == '\r')
            return 0;
        break;
    case WM_KILLFOCUS: {
        // The edit handles the loss of focus first, while it still exists; after Finish only the
        // local result is used.
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        Finish();
        return result;
    }
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

void PercentageLevelTextBox::Finish() {
    // Destroying the focused edit sends WM_KILLFOCUS, which calls Finish again from inside
    // DestroyWindow. The flag is set before anything else, so the text is handed over once and the
    // window destroyed once.
    if (m_finished)
        return;
    m_finished = true;
    CString text;
    GetWindowText(text);
    m_owner->EnterPercent(text.GetString());
    DestroyWindow();
}

void PercentageLevelTextBox::PostNcDestroy() {
    delete this;
}

// --- Registration and data exchange

bool RegisterPercentageLevelCtrlClass() {
    WNDCLASS windowClass{};
    // Both boxes are measured from the client edges, so a change of size has to repaint the whole
    // control.
    windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &CustomCtrl::ClassProcedure<PercentageLevelCtrl>;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kPercentageLevelCtrlClass;
    return RegisterClass(&windowClass) != 0;
}

void DDX_PercentageLevel(CDataExchange* exchange, int id, CKepFloat& value) {
    DDX_ControlValue<PercentageLevelCtrl>(exchange, id, value);
}
