#pragma once

#include "foundation/KSGeometry.h"
#include "foundation/KSObserver.h"
#include "platform/base/CRect.h"

#include <cstdint>
#include <memory>

class CDC;
class DIB;
class Map;
class Win32MapView;

// The whole map shrunk into a rectangle: a darkened image of the terrain, a dot for every force on
// the map as the current view's perspective sees it, and a frame round the part the main view
// shows. A click centres the main view there; a drag from inside the frame moves it along. The
// control that shows it derives from it and repaints itself in Redraw.
class Win32StratMapBase : public KSObserver {
public:
    static constexpr COLORREF kOutsideColour = RGB(82, 77, 57);
    static constexpr COLORREF kFriendColour = RGB(0, 255, 0);
    static constexpr COLORREF kEnemyColour = RGB(255, 64, 64);
    static constexpr COLORREF kFirstSideColour = RGB(128, 255, 255);
    static constexpr COLORREF kSecondSideColour = RGB(255, 255, 128);
    static constexpr COLORREF kViewFrameColour = RGB(192, 192, 192);
    // The zoom shift the map is drawn at before it is shrunk.
    static constexpr int16_t kImageShift = 6;

    Win32StratMapBase();
    ~Win32StratMapBase() override;

    // Follows the current document, the map views and the selection set, and reads the map's size.
    void Attach();
    void ReceiveNotification(int32_t code, void* data) override;
    // Only what moves the dots or the frame is worth waiting for across threads.
    bool TakesQueued(int32_t code) const override;

    // Draws into r of dc; nothing without a current map.
    void Draw(CDC* dc, const CRect& r);
    // Points in the coordinates the last drawing's rectangle was given in. A click needs a current
    // document with a view and something drawn to map onto (false otherwise); a drag follows only a
    // click that was taken.
    bool OnClick(int32_t x, int32_t y);
    void OnDrag(int32_t x, int32_t y);
    void EndDrag() { m_dragging = false; }

    // Where the map lay in the last drawing, relative to the rectangle drawn into.
    const CRect& GetImageRect() const { return m_imageRect; }
    const CSize& GetMapSize() const { return m_mapSize; }
    bool HasImage() const { return m_image != nullptr; }

    void SetShowImage(bool show) { m_showImage = show; }
    void SetShowForces(bool show) { m_showForces = show; }
    void SetAllowDrag(bool allow) { m_allowDrag = allow; }

    // The image rectangle for a map of the size in a W x H rectangle: bands above and below or left
    // and right keep the map's proportions.
    static CRect FitImage(const CSize& mapSize, int32_t width, int32_t height);
    // Box averaging, darkened to two thirds: every target pixel averages the source pixels under it,
    // at least one however much larger the target is. Both must have pixels.
    static void ShrinkImage(const DIB& source, DIB& target);

protected:
    // The derived control repaints itself.
    virtual void Redraw() = 0;

private:
    struct ShrunkImage;

    bool CanMap() const;
    CPoint MapToControl(const KSPoint<int32_t>& point) const;
    KSPoint<int32_t> ControlToMap(const CPoint& point) const;
    // The main view's visible part in control coordinates.
    CRect ViewFrame(const Win32MapView& view) const;
    void BuildImage(Map& map);
    void DrawImage(CDC* dc, Map& map);
    void DrawForces(CDC* dc);

    CSize m_mapSize{0, 0};
    CRect m_imageRect;
    // The top-left of the rectangle last drawn into.
    CPoint m_origin;
    CPoint m_dragAnchor;
    KSPoint<int32_t> m_anchorMapPoint{0, 0};
    std::unique_ptr<ShrunkImage> m_image;
    bool m_showImage = true;
    bool m_showForces = true;
    bool m_allowDrag = true;
    bool m_dragging = false;
};
