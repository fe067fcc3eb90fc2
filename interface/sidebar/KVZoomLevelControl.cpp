/*
 * Keeps a six-notch slider and the zoom of the current map view in step, in both directions. A
 * button click or a slider move ends in SetViewZoom, which turns the notch into a shift for the
 * view. A zoom change announced by a view comes back through the observer's ReceiveNotification,
 * which moves the slider alone. The buttons draw from one shared picture that Create loads and the
 * control's destructor drops.
 */
#include "interface/sidebar/KVZoomLevelControl.h"

#include "game/Win32ScenarioDocument.h"
#include "interface/sidebar/SideBarArtFiles.h"
#include "interface/sidebar/SideBarPictures.h"
#include "mapview/MapViewSubject.h"
#include "mapview/Win32MapView.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/controls/WGSliderControl.h"
#include "wgui/image/MaskedImage.h"
#include "wgui/image/MaskedImageDC.h"

#include <algorithm>

namespace {

std::unique_ptr<MaskedImage>& ZoomButtonImage() {
    static std::unique_ptr<MaskedImage> image;
    return image;
}

Win32MapView* ZoomCurrentView() {
    Win32ScenarioDocument* document = Win32ScenarioDocument::GetCurrent();
    return document ? document->GetMapView() : nullptr;
}

// Undoes ShiftOfNotch, as both subtract from 6: shift 6 gives notch 0 and shift 1 gives notch 5. A
// shift beyond the slider's range is held at the nearest end, so shift 0 also gives notch 5.
int ZoomNotchOfShift(int shift) {
    return std::clamp(6 - shift, 0, KVZoomLevelControl::kNotchCount - 1);
}

} // namespace

KVZoomButtonControl::KVZoomButtonControl(const CRect& normalSource, const CRect& pressedSource)
    : m_normalSource(normalSource), m_pressedSource(pressedSource) {}

void KVZoomButtonControl::Draw(CDC* dc) {
    MaskedImage* image = KVZoomLevelControl::GetSharedImage();
    if (!image)
        return;
    const CRect& source = IsButtonDown() ? m_pressedSource : m_normalSource;
    MaskedImageDC* imageDC = image->GetDC();
    imageDC->DrawTransparent(source.left, source.top, source.right, source.bottom, dc, 0, 0);
    image->ReleaseDC();
}

KVZoomLevelControl::~KVZoomLevelControl() {
    ZoomButtonImage().reset();
}

MaskedImage* KVZoomLevelControl::GetSharedImage() {
    return ZoomButtonImage().get();
}

void KVZoomLevelControl::Create(int x, int y, WGContainerControl* parent) {
    if (!ZoomButtonImage())
        ZoomButtonImage() = SideBarPictures::LoadMasked(SideBarArtFiles::kZoom, RGB(255, 255, 255));
    MapViewSubject().Attach(this);
    WGContainerControl::Create(CRect(x, y, x + kWidth, y + kHeight), parent, "", UINT(-1));
    m_slider = new WGSliderControl();
    m_slider->SetNotchCount(kNotchCount);
    const Win32MapView* view = ZoomCurrentView();
    // Without a view the slider starts at notch 0; the kViewCreated notice sets it once a view
    // exists.
    m_slider->SetSelectedNotch(view ? ZoomNotchOfShift(view->GetZoomShift()) : 0);
    m_slider->Create(CRect(19, 2, 109, 13), this, "", UINT(-1));
    // The cut-outs lie 20 pixels apart down the picture: zoom-out at 0, its pressed form at 20,
    // zoom-in at 40, its pressed form at 60.
    m_zoomOut = new KVZoomButtonControl(CRect(0, 0, 19, 19), CRect(0, 20, 19, 39));
    m_zoomOut->Create(CRect(0, 0, 19, 19), this, "", kZoomOutButton);
    m_zoomIn = new KVZoomButtonControl(CRect(0, 40, 19, 59), CRect(0, 60, 19, 79));
    m_zoomIn->Create(CRect(109, 0, 128, 19), this, "", kZoomInButton);
}

int KVZoomLevelControl::GetNotch() const {
    return m_slider ? m_slider->GetSelectedNotch() : 0;
}

void KVZoomLevelControl::ReceiveNotification(int code, WGControl* sender) {
    if (code == kWGNotify_Command && sender && (sender == m_zoomIn || sender == m_zoomOut)) {
        const int notch = GetNotch();
        const int step = sender == m_zoomIn ? 1 : -1;
        // At an end notch the click is still consumed but changes nothing: notch 5 plus 1 is 6,
        // outside the range.
        if (notch + step >= 0 && notch + step < kNotchCount) {
            // The slider moves first because SetViewZoom reads the notch back from it.
            m_slider->SetSelectedNotch(notch + step);
            m_slider->Invalidate();
            SetViewZoom();
        }
        return;
    }
    if (code == kWGNotify_SliderNotchChanged && sender == m_slider) {
        SetViewZoom();
        return;
    }
    WGContainerControl::ReceiveNotification(code, sender);
}

void KVZoomLevelControl::ReceiveNotification(int32_t code, void* data) {
    if (code != Win32MapView::kZoomChanged && code != Win32MapView::kViewCreated)
        return;
    // The cast relies on the code test above: for these two codes the data is the view.
    const auto* view = static_cast<const Win32MapView*>(data);
    if (!view || !m_slider)
        return;
    const int notch = ZoomNotchOfShift(view->GetZoomShift());
    // A change that began at this slider finds the notch already equal and causes no redraw.
    if (notch != m_slider->GetSelectedNotch()) {
        m_slider->SetSelectedNotch(notch);
        m_slider->Invalidate();
    }
}

void KVZoomLevelControl::SetViewZoom() {
    if (Win32MapView* view = ZoomCurrentView())
        view->SetZoomShift(ShiftOfNotch(GetNotch()));
}
