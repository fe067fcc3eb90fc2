#pragma once

// A horizontal bar showing a percentage in one of six colours. Read only by default; an editable bar
// follows a horizontal drag at one percent per pixel and cycles its colour on a right click.

#include "wgui/controls/WGControl.h"

// 0 to 5: the colour pictures 1 to 6 of the bar skin.
using PercentageBarControlColor = int;
constexpr PercentageBarControlColor kWGPercentageBarColours = 6;

class WGUI_API WGPercentageBarControl : public WGControl {
public:
    WGPercentageBarControl();

    // Clamped to 0 to 100.
    void SetPercentage(int percentage);
    int GetPercentage() const { return m_percentage; }
    // Clamped to 0 to 5.
    void SetPercentageBarColor(PercentageBarControlColor colour);
    PercentageBarControlColor GetPercentageBarColor() const { return m_colour; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    void Draw(CDC* dc) override;
    void OnLButtonDown(CPoint local) override;
    void OnLButtonMove(CPoint local) override;
    void OnRButtonDown(CPoint local) override;

private:
    bool m_readOnly = true;
    CPoint m_lastPoint;
    int m_percentage = 50;
    PercentageBarControlColor m_colour = 0;
};
