/*
 * Shows an angle as a needle on a dial and lets the user set it with the mouse. Pressing the
 * button opens an enlarged dial as a second control over the small one, moving turns only the
 * enlarged needle, and releasing stores the angle, notifies and removes the enlarged dial. Losing
 * the capture removes it without storing anything. Both controls draw from one shared set of
 * pictures.
 */
#include "interface/panes/KVAngleControl.h"

#include "interface/panes/KVPaneArtFiles.h"
#include "mapview/image/AlphaBitmap.h"
#include "mapview/image/DIBSection.h"
#include "mapview/image/SelectedBitmapDC.h"
#include "platform/framework/CDC.h"
#include "wgui/controls/WGContainerControl.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/image/MaskedImage.h"
#include "wgui/image/MaskedImageDC.h"

#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr COLORREF kAngleDialTransparent = RGB(255, 0, 255);
// The integer half of the small dial: the centre of every angle.
constexpr int kAngleDialCentre = KVPaneArtFiles::kDialSize / 2;

enum class AngleDialKind { normal, greyed, enlarged };

// The dial pictures and the needle, with a picture of each dial's size to compose the needle in.
struct AngleDialImages {
    MaskedImage dial{KVPaneArtFiles::kDial, kAngleDialTransparent};
    MaskedImage greyDial{KVPaneArtFiles::kGreyDial, kAngleDialTransparent};
    MaskedImage zoomDial{KVPaneArtFiles::kZoomDial, kAngleDialTransparent};
    AlphaBitmap needle;
    AlphaBitmap zoomNeedle;
    DIBSection compose;
    DIBSection zoomCompose;

    AngleDialImages() {
        needle.LoadFromFiles(KVPaneArtFiles::kNeedle, KVPaneArtFiles::kNeedleAlpha);
        // The large needle is resampled from a copy of the small one, which must therefore be
        // loaded first.
        zoomNeedle = needle;
        zoomNeedle.Resample(KVPaneArtFiles::kZoomDialSize, KVPaneArtFiles::kZoomDialSize);
        compose.Create(KVPaneArtFiles::kNeedleSize, KVPaneArtFiles::kNeedleSize);
        zoomCompose.Create(KVPaneArtFiles::kZoomDialSize, KVPaneArtFiles::kZoomDialSize);
    }
};

// Made by the first dial and kept until the program ends.
AngleDialImages* g_angleDialImages = nullptr;

AngleDialImages& AngleImages() {
    if (g_angleDialImages == nullptr)
        g_angleDialImages = new AngleDialImages;
    return *g_angleDialImages;
}

// The dial at (0, 0) and, with an angle, the needle turned to it and blended over the dial.
void DrawAngleDial(CDC* dc, AngleDialKind kind, std::optional<double> angle) {
    AngleDialImages& images = AngleImages();
    const bool enlarged = kind == AngleDialKind::enlarged;
    MaskedImage& dial = enlarged                        ? images.zoomDial
                        : kind == AngleDialKind::greyed ? images.greyDial
                                                        : images.dial;
    const CSize size = dial.GetSize();
    if (MaskedImageDC* dialDC = dial.GetDC()) {
        dialDC->DrawTransparent(0, 0, size.cx, size.cy, dc, 0, 0);
        dial.ReleaseDC();
    }
    if (!angle)
        return;
    // Turning and greying change the bitmap, so they work on a copy and the shared needle stays
    // unturned for the next draw.
    AlphaBitmap needle = enlarged ? images.zoomNeedle : images.needle;
    needle.Rotate(*angle);
    if (kind == AngleDialKind::greyed)
        needle.MakeGrey();
    DIBSection& compose = enlarged ? images.zoomCompose : images.compose;
    // Without a picture to compose in, the dial is left without its needle.
    if (compose.GetPixels() == nullptr)
        return;
    SelectedBitmapDC work(dc, compose.GetBitmap());
    const int width = compose.GetWidth();
    const int height = compose.GetHeight();
    // The dial just drawn is copied into the compose picture, the needle blended over it there,
    // and the result copied back. Without the first copy the needle would blend with what the
    // previous draw left.
    work.BitBlt(0, 0, width, height, dc, 0, 0, SRCCOPY);
    needle.DrawInto(compose);
    dc->BitBlt(0, 0, width, height, &work, 0, 0, SRCCOPY);
}

} // namespace

const int KVAngleControl::kNotifyAngleChanged = WGAllocateNotificationCode();

KVAngleControl::KVAngleControl() {
    // Loads the shared pictures now, so that the first draw need not wait for the files.
    AngleImages();
}

// Setting an angle also ends the automatic state. No notification is sent; that is kept for the
// user's own change in OnLButtonUp.
void KVAngleControl::SetAngle(double angle) {
    m_angle = angle;
    m_automatic = false;
    InvalidateUnlessSetting();
}

void KVAngleControl::SetAutomatic(bool automatic) {
    m_automatic = automatic;
    InvalidateUnlessSetting();
}

void KVAngleControl::InvalidateUnlessSetting() {
    // While the enlarged dial is open the repaint is left to DestroySettingControl, which does it
    // on closing.
    if (m_settingControl == nullptr && m_parent != nullptr)
        Invalidate();
}

void KVAngleControl::ReplaceControl(WGContainerControl* container, CWnd* win32Control) {
    WGControl::ReplaceControl(container, win32Control);
    // The size comes from the dial picture, so it is set after the base call, whatever size the
    // replaced control had.
    SetControlSize(CSize(KVPaneArtFiles::kDialSize, KVPaneArtFiles::kDialSize));
}

void KVAngleControl::Draw(CDC* dc) {
    const AngleDialKind kind = IsEnabled() ? AngleDialKind::normal : AngleDialKind::greyed;
    // An automatic dial has no needle, though m_angle keeps its last value.
    DrawAngleDial(dc, kind, m_automatic ? std::nullopt : std::optional<double>(m_angle));
}

// Gives radians from straight up, growing anticlockwise. A point 10 left of the centre gives
// atan2(10, 0) = pi/2, 10 to the right -pi/2, straight below pi, and the centre itself 0.
double KVAngleControl::AngleOfPoint(CPoint local) {
    return std::atan2(double(kAngleDialCentre - local.x), double(kAngleDialCentre - local.y));
}

void KVAngleControl::OnLButtonDown(CPoint local) {
    if (!IsEnabled() || m_parent == nullptr || m_settingControl != nullptr)
        return;
    // Half the difference in size on each side centres the large dial over the small one.
    constexpr int kMargin = (KVPaneArtFiles::kZoomDialSize - KVPaneArtFiles::kDialSize) / 2;
    const CPoint topLeft = GetControlPosition() - CSize(kMargin, kMargin);
    m_settingControl = new KVAngleSettingControl(AngleOfPoint(local));
    m_settingControl->Create(
        CRect(topLeft, CSize(KVPaneArtFiles::kZoomDialSize, KVPaneArtFiles::kZoomDialSize)), m_parent, "", 0);
}

void KVAngleControl::OnLButtonMove(CPoint local) {
    // Angles are measured around the small dial's centre throughout the drag. m_angle keeps its
    // old value until the release, so a lost capture has nothing to restore.
    if (m_settingControl != nullptr)
        m_settingControl->SetAngle(AngleOfPoint(local));
}

void KVAngleControl::OnLButtonUp(CPoint local) {
    if (m_settingControl == nullptr)
        return;
    // A control disabled during the drag keeps its angle and sends nothing, but its enlarged dial
    // is still removed. The new angle is stored before Notify so that a listener can read it.
    if (IsEnabled()) {
        m_automatic = false;
        m_angle = AngleOfPoint(local);
        Notify(kNotifyAngleChanged);
    }
    DestroySettingControl();
}

void KVAngleControl::OnLButtonCaptureLost() {
    DestroySettingControl();
}

void KVAngleControl::DestroySettingControl() {
    if (m_settingControl == nullptr)
        return;
    // The pointer is cleared before Destroy, so a call that comes back in meanwhile finds nothing
    // left to destroy.
    std::exchange(m_settingControl, nullptr)->Destroy();
    Invalidate();
}

void KVAngleSettingControl::SetAngle(double angle) {
    m_angle = angle;
    Invalidate();
}

void KVAngleSettingControl::Draw(CDC* dc) {
    DrawAngleDial(dc, AngleDialKind::enlarged, m_angle);
}
