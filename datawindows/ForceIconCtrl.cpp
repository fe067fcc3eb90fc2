/*
 * Shows a force's symbol as the bitmap of a static control. The static only borrows the bitmap
 * while m_bitmap owns it, so a picture must be replaced or detached before it is deleted.
 */
#include "datawindows/ForceIconCtrl.h"

#include "mapview/icons/Win32ForceIcons.h"
#include "platform/framework/CBitmap.h"
#include "scenario/forces/ScenBaseForce.h"

ForceIconCtrl::~ForceIconCtrl() {
    // The static must not keep showing the bitmap about to be deleted.
    if (m_hWnd && ::IsWindow(m_hWnd))
        SendMessage(STM_SETIMAGE, IMAGE_BITMAP, 0);
}

void ForceIconCtrl::SetSymbol(const EstabForceIcon& icon, const std::string& designation) {
    m_icon = icon;
    std::unique_ptr<CBitmap> bitmap(
        Win32ForceIcons::Instance().CreateSymbolBitmap(icon, designation.c_str()));
    m_designation = designation;
    // The new picture is shown before the old one is deleted.
    SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap ? HBITMAP(*bitmap) : nullptr));
    m_bitmap = std::move(bitmap);
}

void ForceIconCtrl::ClearSymbol() {
    m_icon.reset();
    m_designation.clear();
}

void ForceIconCtrl::ShowForce(const ScenBaseForce* force) {
    if (force && force->GetEstabForce())
        SetSymbol(force->GetForceIcon(), force->GetShortName());
    else
        ClearSymbol();
}

BOOL ForceIconCtrl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // The dialog manager asks this to learn how to treat the control; the answer is that of a
    // button.
    if (message == WM_GETDLGCODE) {
        *result = DLGC_BUTTON;
        return TRUE;
    }
    return CStatic::OnWndMsg(message, wParam, lParam, result);
}

LRESULT ForceIconCtrl::OnNcHitTest(CPoint point) {
    const LRESULT hit = CStatic::OnNcHitTest(point);
    // A static without SS_NOTIFY answers HTTRANSPARENT, which passes the mouse to the window
    // beneath; HTCLIENT keeps the mouse messages here.
    return hit == HTTRANSPARENT ? HTCLIENT : hit;
}
