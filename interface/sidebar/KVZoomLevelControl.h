#pragma once

#include "foundation/KSObserver.h"
#include "platform/base/CRect.h"
#include "wgui/controls/WGButtonControl.h"
#include "wgui/controls/WGContainerControl.h"

class MaskedImage;
class WGSliderControl;

// A zoom button drawn from the shared zoom picture: its normal or pressed cut-out, white
// transparent.
class KVZoomButtonControl : public WGButtonControl {
public:
    KVZoomButtonControl(const CRect& normalSource, const CRect& pressedSource);

    void Draw(CDC* dc) override;

private:
    CRect m_normalSource;
    CRect m_pressedSource;
};

// The side bar's zoom slider: six notches between a zoom-out button on the left and a zoom-in
// button on the right. It sets the zoom of the current document's map view, and follows zoom
// changes made anywhere else. Its buttons' commands end here: they never reach the window.
class KVZoomLevelControl : public WGContainerControl, public KSObserver {
public:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 20;
    static constexpr UINT kZoomInButton = 1000;
    static constexpr UINT kZoomOutButton = 1001;
    static constexpr int kNotchCount = 6;

    KVZoomLevelControl() = default;
    // Releases the shared picture; the next zoom control made loads it again.
    ~KVZoomLevelControl() override;

    // Loads the shared picture if needed, follows the map views and makes the slider and buttons.
    void Create(int x, int y, WGContainerControl* parent);

    void ReceiveNotification(int code, WGControl* sender) override;
    void ReceiveNotification(int32_t code, void* data) override;

    // 0 is the widest view (shift 6), 5 the closest (shift 1).
    int GetNotch() const;
    static int16_t ShiftOfNotch(int notch) { return int16_t(6 - notch); }

    // The picture the zoom buttons draw from; null when none is loaded.
    static MaskedImage* GetSharedImage();

private:
    void SetViewZoom();

    WGSliderControl* m_slider = nullptr;
    KVZoomButtonControl* m_zoomIn = nullptr;
    KVZoomButtonControl* m_zoomOut = nullptr;
};
