/*
 * Joins the strategic map base to a control, handing it the mouse positions and a drawing area and
 * turning its redraw requests into invalidation.
 */
#include "interface/sidebar/KVStratMapControl.h"

#include "platform/framework/CDC.h"

void KVStratMapControl::Create(int x, int y, WGContainerControl* parent) {
    Attach();
    WGControl::Create(CRect(x, y, x + kWidth, y + kHeight), parent, "", UINT(-1));
}

void KVStratMapControl::Draw(CDC* dc) {
    CRect area = GetClientRect();
    dc->Draw3dRect(&area, RGB(0, 0, 0), RGB(0, 0, 0));
    // The map gets the area inside the one-pixel frame, so it does not paint over it.
    area.DeflateRect(1, 1);
    Win32StratMapBase::Draw(dc, area);
}

void KVStratMapControl::OnLButtonDown(CPoint local) {
    OnClick(local.x, local.y);
}

void KVStratMapControl::OnLButtonMove(CPoint local) {
    OnDrag(local.x, local.y);
}

void KVStratMapControl::OnLButtonUp(CPoint) {
    EndDrag();
}

void KVStratMapControl::Redraw() {
    Invalidate();
}
