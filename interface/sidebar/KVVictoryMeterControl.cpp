/*
 * Draws a needle and two lamps from one number, the local side's victory standing. The standing
 * becomes a lean from 0 to 1, and both the needle's end points and the lamps' colours are computed
 * from that lean. A notification of new ratios only invalidates the control; the standing is read
 * when it is next drawn.
 */
#include "interface/sidebar/KVVictoryMeterControl.h"

#include "game/ScenarioDocument.h"
#include "interface/sidebar/SideBarArtFiles.h"
#include "interface/sidebar/SideBarPictures.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CPen.h"
#include "scenario/core/ScenSide.h"
#include "wgui/image/MaskedImage.h"
#include "wgui/image/MaskedImageDC.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kVictoryPi = 3.14159265358979323846;
// The pivot's row 42 lies just below the control's last row, 41. Only the part of the needle from
// 14 pixels above the pivot is drawn, hence the foot at row 28.
constexpr int kVictoryPivotX = 31;
constexpr int kVictoryPivotY = 42;
constexpr int kVictoryNeedleLength = 35;
constexpr int kVictoryNeedleStart = 14;
constexpr int kVictoryNeedleFootY = 28;

struct VictoryPictures {
    std::unique_ptr<MaskedImage> background;
    std::unique_ptr<MaskedImage> loseLamp;
    std::unique_ptr<MaskedImage> winLamp;
};

// Loaded once and kept until exit.
VictoryPictures& VictoryMeterPictures() {
    static VictoryPictures pictures{
        SideBarPictures::LoadMasked(SideBarArtFiles::kVictory, RGB(255, 0, 255)),
        SideBarPictures::LoadMasked(SideBarArtFiles::kVictoryLose, RGB(255, 255, 255)),
        SideBarPictures::LoadMasked(SideBarArtFiles::kVictoryWin, RGB(255, 255, 255))};
    return pictures;
}

// Per channel (first x 256 x a + second x 256 x b) / 256, the products in floating point and their
// sum truncated.
COLORREF MixVictoryColours(double first, COLORREF a, double second, COLORREF b) {
    // For example, equal halves of 254 and 101 give (32512 + 12928) / 256 = 177.
    const auto channel = [&](int shift) {
        const int ca = int((a >> shift) & 0xFF);
        const int cb = int((b >> shift) & 0xFF);
        return BYTE(int(first * 256 * ca + second * 256 * cb) / 256);
    };
    return RGB(channel(0), channel(8), channel(16));
}

// The mask is painted in the DC's text and background colours, so both are set for the lamp and
// put back afterwards.
void DrawVictoryLamp(CDC* dc, MaskedImage& lamp, int x, int y,
                     const KVVictoryMeterControl::LampColours& colours) {
    const CSize size = lamp.GetSize();
    MaskedImageDC* imageDC = lamp.GetDC();
    const COLORREF oldText = dc->SetTextColor(colours.ink);
    const COLORREF oldBack = dc->SetBkColor(colours.glass);
    imageDC->DrawMask(0, 0, size.cx, size.cy, dc, x, y);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBack);
    lamp.ReleaseDC();
}

} // namespace

// The side is looked up once, here; without a document the meter stays at even.
void KVVictoryMeterControl::Create(int x, int y, WGContainerControl* parent) {
    VictoryMeterPictures();
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    m_side = document ? document->GetLocalSide() : nullptr;
    if (m_side)
        m_side->Attach(this);
    WGControl::Create(CRect(x, y, x + kWidth, y + kHeight), parent, "", UINT(-1));
}

KVVictoryMeterControl::~KVVictoryMeterControl() = default;

void KVVictoryMeterControl::ReceiveNotification(int32_t code, void* data) {
    if (code == ScenSide::kVictoryRatiosUpdated)
        Invalidate();
    else if (code == kSubjectGoingAway && data == m_side)
        m_side = nullptr;
}

bool KVVictoryMeterControl::TakesQueued(int32_t code) const {
    return code == ScenSide::kVictoryRatiosUpdated;
}

// Standing 0 gives 0.5, 2048 gives 0.75 and 4096 gives 1; anything beyond 4096 either way is
// clamped to the end.
double KVVictoryMeterControl::LeanOf(int32_t standing) {
    const float lean = float((double(standing) / 4096.0 + 1.0) * 0.5);
    return std::clamp(double(lean), 0.0, 1.0);
}

void KVVictoryMeterControl::NeedleOf(double lean, CPoint& foot, CPoint& tip) {
    const double theta = (lean - 0.5) * kVictoryPi / 2;
    foot =
        CPoint(kVictoryPivotX + int(std::trunc(kVictoryNeedleStart * std::tan(theta))), kVictoryNeedleFootY);
    tip = CPoint(kVictoryPivotX + int(std::trunc(kVictoryNeedleLength * std::sin(theta))),
                 kVictoryPivotY + int(std::trunc(-kVictoryNeedleLength * std::cos(theta))));
}

KVVictoryMeterControl::LampColours KVVictoryMeterControl::LoseLampOf(double lean) {
    return {MixVictoryColours(lean, kDarkInk, 1 - lean, kLitInk),
            MixVictoryColours(lean, kDarkGlass, 1 - lean, kLitGlass)};
}

// The mirror of the lose lamp: fully lit at lean 1, dark at 0. The glass arguments are swapped
// along with their weights, so both mixes light up together.
KVVictoryMeterControl::LampColours KVVictoryMeterControl::WinLampOf(double lean) {
    return {MixVictoryColours(1 - lean, kDarkInk, lean, kLitInk),
            MixVictoryColours(lean, kLitGlass, 1 - lean, kDarkGlass)};
}

void KVVictoryMeterControl::Draw(CDC* dc) {
    DrawStanding(dc, m_side ? m_side->GetSecondRatioDifference().GetRaw() : 0);
}

void KVVictoryMeterControl::DrawStanding(CDC* dc, int32_t standing) {
    VictoryPictures& pictures = VictoryMeterPictures();
    MaskedImageDC* background = pictures.background->GetDC();
    background->DrawTransparent(0, 0, kWidth, 38, dc, 0, 0);
    pictures.background->ReleaseDC();

    const double lean = LeanOf(standing);
    CPoint foot, tip;
    NeedleOf(lean, foot, tip);
    CPen needle(PS_SOLID, 0, kNeedleColour);
    // The old pen goes back before the local one is destroyed, as a GDI object must not be deleted
    // while selected.
    CPen* oldPen = dc->SelectObject(&needle);
    dc->MoveTo(foot);
    dc->LineTo(tip);
    dc->SelectObject(oldPen);

    CBrush black(RGB(0, 0, 0));
    const CRect loseFrame(0, 27, 28, 42);
    const CRect winFrame(39, 27, 64, 42);
    dc->FrameRect(&loseFrame, &black);
    dc->FrameRect(&winFrame, &black);
    // The lamps come after the needle because at a full lean its foot lies inside a lamp's frame
    // and has to be covered. Each lamp starts one pixel inside its frame.
    DrawVictoryLamp(dc, *pictures.loseLamp, 1, 28, LoseLampOf(lean));
    DrawVictoryLamp(dc, *pictures.winLamp, 40, 28, WinLampOf(lean));
}
