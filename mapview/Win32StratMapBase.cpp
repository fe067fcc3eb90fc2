/*
 * Draws the whole map small and turns clicks and drags on it into moves of the main view. Attach
 * reads the map's size and subscribes to the document, the views and the selection; their
 * notifications lead to Redraw, where the derived control repaints. Draw stores the image
 * rectangle and the origin, and the conversions between map and control points, and so OnClick and
 * OnDrag, rest on those values from the last drawing. The terrain is rendered once, shrunk and
 * kept, while dots and view frame are drawn afresh over it.
 */
#include "mapview/Win32StratMapBase.h"

#include "data/map/Map.h"
#include "foundation/ThreadResource.h"
#include "game/GameDocument.h"
#include "game/GamePlan.h"
#include "game/Win32ScenarioDocument.h"
#include "interface/ToolSelections.h"
#include "interface/ToolView.h"
#include "mapview/MapViewSubject.h"
#include "mapview/Win32MapView.h"
#include "mapview/Win32MiniMapDraw.h"
#include "mapview/image/DIBSection.h"
#include "mapview/image/SelectedBitmapDC.h"
#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

constexpr int32_t kStratMapOnMap = 0;

// Null without a scenario document or without its view, so callers test the result.
Win32MapView* StratMapCurrentView() {
    Win32ScenarioDocument* document = Win32ScenarioDocument::GetCurrent();
    return document ? document->GetMapView() : nullptr;
}

// Works for each force type that has a map status and a location. The place function divides by
// the map's size, so call this only when CanMap holds.
template <class Force>
void DrawStratMapDots(CDC* dc, const CKepVector<CKepIDPtr<Force>>& forces, COLORREF colour,
                      const std::function<CPoint(const KSPoint<int32_t>&)>& place) {
    for (const auto& entry : forces) {
        // Entries whose force no longer resolves are skipped, as are forces that are not on the
        // map.
        const Force* force = entry.Get();
        if (!force || force->GetMapStatus() != kStratMapOnMap)
            continue;
        const CPoint point = place(force->GetLocation());
        dc->FillSolidRect(point.x, point.y, 2, 2, colour);
    }
}

// One output row or column's range of source lines: at least one, within the source.
void StratMapSourceRange(int32_t output, int32_t outputSize, int32_t sourceSize, int32_t& first,
                         int32_t& end) {
    // Shrinking 10 lines to 4, output 1 covers 10*1/4 = 2 up to but not including 10*2/4 = 5.
    // Enlarging 2 lines to 5, output 1 gives 0 and 0, and the maximum raises the end to 1, so the
    // caller's pixel count is not zero.
    first = std::min(int32_t(int64_t(sourceSize) * output / outputSize), sourceSize - 1);
    end = std::max(int32_t(int64_t(sourceSize) * (output + 1) / outputSize), first + 1);
    end = std::min(end, sourceSize);
}

} // namespace

// The shrunk, darkened terrain, as wide and high as the image rectangle of the first drawing.
struct Win32StratMapBase::ShrunkImage {
    DIBSection pixels;
};

Win32StratMapBase::Win32StratMapBase() = default;

// Defaulted here and not in the header, because unique_ptr can delete a ShrunkImage only where
// that type is complete.
Win32StratMapBase::~Win32StratMapBase() = default;

void Win32StratMapBase::Attach() {
    if (ScenarioDocument* document = ScenarioDocument::GetCurrent()) {
        document->Attach(this);
        // The size is read only here. Without a document or map it stays 0 x 0, CanMap is false
        // and clicks are refused.
        if (Map* map = document->GetMap())
            m_mapSize = CSize(map->GetSize().GetCX(), map->GetSize().GetCY());
    }
    MapViewSubject().Attach(this);
    ToolSelections::Instance().Attach(this);
}

void Win32StratMapBase::ReceiveNotification(int32_t code, void*) {
    // Codes from several subjects share this switch, so their values must differ from one another.
    switch (code) {
    case ToolSelections::kDragFinished:
    case GamePlan::kMinuteDone:
    case Win32MapView::kViewMoved:
    case Win32MapView::kFrameDeactivated:
    case Win32MapView::kViewCreated:
        Redraw();
        break;
    default:
        break;
    }
}

bool Win32StratMapBase::TakesQueued(int32_t code) const {
    // The other codes that ReceiveNotification acts on are refused here.
    return code == GamePlan::kMinuteDone;
}

CRect Win32StratMapBase::FitImage(const CSize& mapSize, int32_t width, int32_t height) {
    const int64_t mw = mapSize.cx;
    const int64_t mh = mapSize.cy;
    // The empty rectangle makes CanMap false, which keeps the later conversions from dividing by
    // zero.
    if (mw <= 0 || mh <= 0 || width <= 0 || height <= 0)
        return CRect(0, 0, 0, 0);
    // Adding half the divisor rounds to the nearest pixel. A 4000 x 2000 map at width 200 gets the
    // height (2000*200 + 2000)/4000 = 100; in a square of 200 it then lies from y 50 to y 150. The
    // 64-bit operands keep the products from overflowing.
    const int32_t lh = int32_t((mh * width + mw / 2) / mw);
    const int32_t lw = int32_t((mw * height + mh / 2) / mh);
    if (lh < lw)
        return CRect(0, (height - lh) / 2, width, lh + (height - lh) / 2);
    return CRect((width - lw) / 2, 0, lw + (width - lw) / 2, height);
}

// Guards both conversions: MapToControl divides by the map's size, ControlToMap by the image's.
bool Win32StratMapBase::CanMap() const {
    return m_mapSize.cx > 0 && m_mapSize.cy > 0 && m_imageRect.Width() > 0 && m_imageRect.Height() > 0;
}

CPoint Win32StratMapBase::MapToControl(const KSPoint<int32_t>& point) const {
    // With a 4000 wide map in an image 200 wide starting at 0, map x 1000 lands on 1000*200/4000 =
    // 50. The product is widened to 64 bits before the division.
    return CPoint(int32_t(m_imageRect.left + int64_t(m_imageRect.Width()) * point.GetX() / m_mapSize.cx),
                  int32_t(m_imageRect.top + int64_t(m_imageRect.Height()) * point.GetY() / m_mapSize.cy));
}

// The inverse of MapToControl, but only as fine as one control pixel: at 4000 map units over 200
// pixels, neighbouring pixels are 20 units apart.
KSPoint<int32_t> Win32StratMapBase::ControlToMap(const CPoint& point) const {
    return KSPoint<int32_t>(
        int32_t(int64_t(point.x - m_imageRect.left) * m_mapSize.cx / m_imageRect.Width()),
        int32_t(int64_t(point.y - m_imageRect.top) * m_mapSize.cy / m_imageRect.Height()));
}

CRect Win32StratMapBase::ViewFrame(const Win32MapView& view) const {
    CRect client;
    view.GetClientRect(&client);
    const CPoint origin = view.GetMapOrigin();
    // Each zoom shift step doubles the map units per view pixel. With shift 3 and a map origin at
    // x -100, client x 0 is map x (0 + 100)*8 = 800.
    const int32_t scale = 1 << view.GetZoomShift();
    const KSPoint<int32_t> topLeft((client.left - origin.x) * scale, (client.top - origin.y) * scale);
    const KSPoint<int32_t> bottomRight((client.right - origin.x) * scale, (client.bottom - origin.y) * scale);
    return CRect(MapToControl(topLeft), MapToControl(bottomRight));
}

void Win32StratMapBase::Draw(CDC* dc, const CRect& r) {
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    Map* map = document ? document->GetMap() : nullptr;
    if (!map)
        return;
    // RestoreDC at the end undoes both the clipping and the moved viewport, so the caller gets its
    // device context back as it was.
    const int saved = dc->SaveDC();
    // Kept after the drawing: OnClick and OnDrag subtract this origin and convert through the
    // image rectangle.
    m_origin = r.TopLeft();
    m_imageRect = FitImage(m_mapSize, r.Width(), r.Height());
    // Clipping and filling use r's own coordinates, so they must come before the viewport moves.
    // Afterwards (0, 0) is r's top-left corner, which is what the image rectangle and MapToControl
    // assume.
    dc->IntersectClipRect(&r);
    dc->FillSolidRect(&r, kOutsideColour);
    const CPoint previousOrigin = dc->GetViewportOrg();
    dc->SetViewportOrg(previousOrigin.x + r.left, previousOrigin.y + r.top);
    if (CanMap()) {
        if (m_showImage)
            DrawImage(dc, *map);
        if (m_showForces)
            DrawForces(dc);
        // Drawn last so that neither terrain nor dots cover the frame.
        if (const Win32MapView* view = StratMapCurrentView()) {
            CBrush frameBrush(kViewFrameColour);
            const CRect frame = ViewFrame(*view);
            dc->FrameRect(&frame, &frameBrush);
        }
    }
    dc->RestoreDC(saved);
}

void Win32StratMapBase::BuildImage(Map& map) {
    // A map 6400 units wide is rendered 6400 >> 6 = 100 pixels wide. One narrower or lower than 64
    // units gives 0 and gets no image.
    const int32_t sw = m_mapSize.cx >> kImageShift;
    const int32_t sh = m_mapSize.cy >> kImageShift;
    const int32_t iw = m_imageRect.Width();
    const int32_t ih = m_imageRect.Height();
    DIBSection source;
    auto image = std::make_unique<ShrunkImage>();
    // Leaving early keeps m_image null, so the next drawing tries again.
    if (sw <= 0 || sh <= 0 || !source.Create(sw, sh) || !image->pixels.Create(iw, ih))
        return;
    {
        // The inner block ends the canvas, and with it the use of the bitmap, before ShrinkImage
        // reads the pixels.
        SelectedBitmapDC canvas(nullptr, static_cast<HBITMAP>(source.GetBitmap().GetSafeHandle()));
        MapDrawTarget target{nullptr, &canvas, CRect(0, 0, sw, sh)};
        Win32MiniMapDraw draw;
        draw.SetTargets(&target);
        draw.SetZoomShift(kImageShift);
        map.Accept(draw);
    }
    ShrinkImage(source, image->pixels);
    m_image = std::move(image);
}

void Win32StratMapBase::ShrinkImage(const DIB& source, DIB& target) {
    const int32_t sw = source.GetWidth();
    const int32_t sh = source.GetHeight();
    const int32_t iw = target.GetWidth();
    const int32_t ih = target.GetHeight();
    for (int32_t py = 0; py < ih; ++py) {
        int32_t firstRow = 0, endRow = 0;
        StratMapSourceRange(py, ih, sh, firstRow, endRow);
        uint8_t* out = target.GetRow(py);
        for (int32_t px = 0; px < iw; ++px) {
            int32_t firstColumn = 0, endColumn = 0;
            StratMapSourceRange(px, iw, sw, firstColumn, endColumn);
            int32_t sums[3] = {0, 0, 0};
            for (int32_t row = firstRow; row < endRow; ++row) {
                // Rows are found through the stride, since rows of a bitmap may be padded beyond
                // three bytes per pixel.
                const uint8_t* in = source.GetPixels() + row * source.GetStride() + firstColumn * 3;
                for (int32_t column = firstColumn; column < endColumn; ++column, in += 3)
                    for (int channel = 0; channel < 3; ++channel)
                        sums[channel] += in[channel];
            }
            const int32_t count = (endRow - firstRow) * (endColumn - firstColumn);
            for (int channel = 0; channel < 3; ++channel)
                out[px * 3 + channel] = uint8_t(sums[channel] * 2 / count / 3);
        }
    }
}

void Win32StratMapBase::DrawImage(CDC* dc, Map& map) {
    // Built on first use and then reused at that size; a failed build simply leaves the terrain
    // out of this drawing.
    if (!m_image)
        BuildImage(map);
    if (!m_image)
        return;
    SelectedBitmapDC source(dc, static_cast<HBITMAP>(m_image->pixels.GetBitmap().GetSafeHandle()));
    dc->BitBlt(m_imageRect.left, m_imageRect.top, m_image->pixels.GetWidth(), m_image->pixels.GetHeight(),
               &source, 0, 0, SRCCOPY);
}

void Win32StratMapBase::DrawForces(CDC* dc) {
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    ScenScenario* scenario = document ? document->GetScenario() : nullptr;
    if (!scenario)
        return;
    // Painting is no step's notification: a step must not move the forces while they are read.
    std::optional<ThreadResourceLock> stepLock;
    // Only a game document has a step lock. Once taken, it is held until this method returns,
    // through each of the exits below.
    if (auto* game = dynamic_cast<GameDocument*>(document))
        stepLock.emplace(game->GetStepLock());
    const auto place = [this](const KSPoint<int32_t>& point) { return MapToControl(point); };
    ScenSide* own = document->GetLocalSide();
    // Outside a game, or without a local side, there is no friend or enemy: both sides' forces are
    // shown in full, coloured by their position in the list.
    if (!document->IsGame() || !own) {
        int32_t index = 0;
        for (const auto& side : scenario->GetSides()) {
            if (side.Get())
                DrawStratMapDots(dc, side->GetForces(), index == 0 ? kFirstSideColour : kSecondSideColour,
                                 place);
            // Counts empty entries too, so a side keeps its colour when the one before it is
            // missing.
            ++index;
        }
        return;
    }
    const Win32MapView* view = StratMapCurrentView();
    // Without a view or its options the perspective is 0, which shows the own forces and the
    // enemies known to them.
    const int32_t perspective = view && view->GetOptions() ? view->GetOptions()->GetPerspective() : 0;
    ScenSide* enemy = own->GetEnemySide();
    // The enemy's picture: of the own side only what the enemy knows, and the enemy's forces in
    // full. Colours still follow the local side.
    if (perspective == 2) {
        if (enemy) {
            DrawStratMapDots(dc, enemy->GetKnownEnemies(), kFriendColour, place);
            DrawStratMapDots(dc, enemy->GetForces(), kEnemyColour, place);
        }
        return;
    }
    DrawStratMapDots(dc, own->GetForces(), kFriendColour, place);
    // Perspective 1 shows the real forces of both sides, with no regard to what either knows.
    if (perspective == 1) {
        if (enemy)
            DrawStratMapDots(dc, enemy->GetForces(), kEnemyColour, place);
    } else {
        DrawStratMapDots(dc, own->GetKnownEnemies(), kEnemyColour, place);
    }
}

bool Win32StratMapBase::OnClick(int32_t x, int32_t y) {
    // Cleared first, so that a refused click also ends an earlier drag.
    m_dragging = false;
    Win32MapView* view = StratMapCurrentView();
    // The cast of a null view gives null, so the one test below covers a missing view as well.
    ToolView* toolView = dynamic_cast<ToolView*>(view);
    if (!toolView || !ScenarioDocument::GetCurrent() || !CanMap())
        return false;
    const CPoint point(x - m_origin.x, y - m_origin.y);
    const CRect frame = ViewFrame(*view);
    // The view's centre before any move; OnDrag adds its offsets to this point.
    m_anchorMapPoint = ControlToMap(frame.CenterPoint());
    // A click inside the frame leaves the view where it is and only grips it at the pointer.
    if (m_allowDrag && frame.PtInRect(point)) {
        m_dragAnchor = point;
    } else {
        toolView->ShowAtCurrentZoom(ControlToMap(point));
        // Anchored at the old frame's centre, which matches the map anchor, so a following drag
        // centres the view on the pointer itself.
        m_dragAnchor = frame.CenterPoint();
    }
    m_dragging = true;
    return true;
}

void Win32StratMapBase::OnDrag(int32_t x, int32_t y) {
    ToolView* toolView = dynamic_cast<ToolView*>(StratMapCurrentView());
    if (!m_dragging || !toolView || !ScenarioDocument::GetCurrent() || !CanMap())
        return;
    // The offset is taken from the fixed anchor and not from the previous drag, so rounding does
    // not add up. With 4000 map units over 200 pixels, 10 pixels to the right move the view by
    // 10*4000/200 = 200 units.
    const int64_t dx = int64_t(x - m_origin.x - m_dragAnchor.x) * m_mapSize.cx / m_imageRect.Width();
    const int64_t dy = int64_t(y - m_origin.y - m_dragAnchor.y) * m_mapSize.cy / m_imageRect.Height();
    toolView->ShowAtCurrentZoom(
        KSPoint<int32_t>(int32_t(m_anchorMapPoint.GetX() + dx), int32_t(m_anchorMapPoint.GetY() + dy)));
}
