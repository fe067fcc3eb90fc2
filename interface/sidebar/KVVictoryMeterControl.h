#pragma once

#include "foundation/KSObserver.h"
#include "platform/base/CRect.h"
#include "wgui/controls/WGControl.h"

class ScenSide;

// A needle that swings between a lose lamp and a win lamp with the local side's victory standing:
// straight up when even, 45 degrees to the win lamp at +1.0 or more. Each lamp is lit as far as the
// needle leans its way.
class KVVictoryMeterControl : public WGControl, public KSObserver {
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 42;
    static constexpr COLORREF kNeedleColour = RGB(192, 0, 0);
    static constexpr COLORREF kDarkInk = RGB(54, 56, 41);
    static constexpr COLORREF kLitInk = RGB(74, 77, 57);
    static constexpr COLORREF kDarkGlass = RGB(101, 99, 75);
    static constexpr COLORREF kLitGlass = RGB(254, 255, 208);

    struct LampColours {
        // The lamp picture's other pixels, and its white ones.
        COLORREF ink;
        COLORREF glass;
    };

    // Follows the local side's victory ratios.
    void Create(int x, int y, WGContainerControl* parent);
    ~KVVictoryMeterControl() override;

    // The meter at the local side's standing.
    void Draw(CDC* dc) override;
    // The meter at a standing (20.12).
    static void DrawStanding(CDC* dc, int32_t standing);
    void ReceiveNotification(int32_t code, void* data) override;
    // Of the side's notifications from the game thread only the new ratios concern the meter.
    bool TakesQueued(int32_t code) const override;

    // The needle's lean for a standing (20.12): 0 the lose end, 0.5 even, 1 the win end.
    static double LeanOf(int32_t standing);
    // The needle from its foot to its tip, for a lean.
    static void NeedleOf(double lean, CPoint& foot, CPoint& tip);
    static LampColours LoseLampOf(double lean);
    static LampColours WinLampOf(double lean);

private:
    ScenSide* m_side = nullptr;
};
