#pragma once

#include "mapview/Win32StratMapBase.h"
#include "wgui/controls/WGControl.h"

// The side bar's mini map: the strategic map inside a one-pixel black frame. A press centres the
// main view where it falls, or grabs the view frame when it falls inside it; moving the held
// button drags the frame.
class KVStratMapControl : public WGControl, public Win32StratMapBase {
public:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 129;

    // Attaches the mini map, then places the control at (x, y) with id -1.
    void Create(int x, int y, WGContainerControl* parent);

    void Draw(CDC* dc) override;
    void OnLButtonDown(CPoint local) override;
    void OnLButtonMove(CPoint local) override;
    void OnLButtonUp(CPoint local) override;

    using WGControl::Redraw;

protected:
    void Redraw() override;
};
