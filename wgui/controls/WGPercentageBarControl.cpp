/*
 * Keeps a percentage and a colour index, both clamped by their setters, and redraws when they
 * change. Mouse input on an editable bar goes through those same setters, so a drag or a right
 * click cannot leave the ranges.
 */
#include "wgui/controls/WGPercentageBarControl.h"

#include "wgui/skin/WGGraphics.h"

#include <algorithm>

WGPercentageBarControl::WGPercentageBarControl() = default;

void WGPercentageBarControl::SetPercentage(int percentage) {
    m_percentage = std::clamp(percentage, 0, 100);
    Invalidate();
}

void WGPercentageBarControl::SetPercentageBarColor(PercentageBarControlColor colour) {
    m_colour = std::clamp(colour, 0, kWGPercentageBarColours - 1);
    if (m_parent)
        Invalidate();
}

void WGPercentageBarControl::Draw(CDC* dc) {
    WGGraphics::DrawPercentageBar(dc, GetClientRect(), m_colour + 1, m_percentage);
}

void WGPercentageBarControl::OnLButtonDown(CPoint local) {
    m_lastPoint = local;
}

void WGPercentageBarControl::OnLButtonMove(CPoint local) {
    if (m_readOnly)
        return;
    // Moves by the distance since the last point: from 50, a move of 8 pixels right gives 58.
    SetPercentage(m_percentage + local.x - m_lastPoint.x);
    m_lastPoint = local;
}

void WGPercentageBarControl::OnRButtonDown(CPoint) {
    if (m_readOnly)
        return;
    SetPercentageBarColor((m_colour + 1) % kWGPercentageBarColours);
}
