#pragma once

#include "foundation/KSObserver.h"
#include "foundation/KSSubject.h"
#include "platform/framework/CMDIChildWnd.h"
#include "platform/framework/CScrollBar.h"

#include <cstdint>
#include <memory>
#include <string>

class MapScaleComboBox;
class Win32MapView;

// A child frame holding one map view, with a size grip, two scroll bars and the map-scale list kept
// in step with the view through its notifications. Keys and commands go on to the view; activation
// is told on the map-view subject; observers of the frame may refuse its closing. The layout shows
// the view over the whole client area and hides the bars.
class Win32MapViewFrame : public CMDIChildWnd, public KSSubject, public KSObserver {
public:
    // On the frame's subject with a CloseRequest: an observer clears allow to keep the frame open.
    static constexpr int32_t kCloseRequested = 13001;
    static constexpr UINT kScaleBoxId = 7007;
    static constexpr int kScaleBoxWidth = 110;
    static constexpr int kScaleDropHeight = 500;

    struct CloseRequest {
        Win32MapViewFrame* frame;
        bool allow;
    };

    Win32MapViewFrame();
    ~Win32MapViewFrame() override;

    // The frame inside parent, titled by GetTitle; false when it or its controls could not be made.
    bool CreateFrame(CWnd* parent, const RECT& rect);

    virtual Win32MapView* CreateView() = 0;
    virtual void GetTitle(std::string& title);
    virtual void LayoutControls();
    virtual void AdjustViewRect(RECT&) {}
    virtual void AdjustVScrollRect(RECT&) {}
    virtual void AdjustHScrollRect(RECT& rect) { rect.left += kScaleBoxWidth; }

    Win32MapView* GetView() const { return m_view.get(); }
    MapScaleComboBox* GetScaleBox() const { return m_scaleBox.get(); }
    CScrollBar& GetHorizontalBar() { return m_horizontalBar; }
    CScrollBar& GetVerticalBar() { return m_verticalBar; }

    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    int OnCreate(LPCREATESTRUCT create) override;
    void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated) override;
    void OnClose() override;
    void OnSize(UINT type, int cx, int cy) override;
    void ReceiveNotification(int32_t code, void* data) override;

private:
    // The client area as the view takes it.
    CRect ViewRect();
    CRect GripRect();
    CRect HorizontalBarRect();
    CRect VerticalBarRect();
    CRect ScaleBoxRect();
    void UpdateScrollBars();
    void OnSizing(WPARAM edge);
    void OnScroll(int bar, WORD code, int thumb);

    CScrollBar m_sizeGrip;
    CScrollBar m_horizontalBar;
    CScrollBar m_verticalBar;
    std::unique_ptr<Win32MapView> m_view;
    std::unique_ptr<MapScaleComboBox> m_scaleBox;
    int32_t m_sizingEdge = 0;
    CSize m_sizeAtSizingStart;
};
