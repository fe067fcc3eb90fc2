/*
 * Keeps the list of live map views and decides when they are redrawn. A view joins the list in its
 * constructor, where it also starts to observe the selection set and the current document, and
 * leaves it in its destructor. Changes to the selection and to sight results go through Redraw,
 * which does nothing while a game runs unpaused. The positioning methods turn map units into view
 * pixels by shifting right by the zoom.
 */
#include "interface/ToolView.h"

#include "game/GameDocument.h"
#include "interface/ToolModelLock.h"
#include "interface/ToolSelections.h"

#include <algorithm>

namespace {
// In creation order.
std::vector<ToolView*>& RegisteredViews() {
    static std::vector<ToolView*> views;
    return views;
}

// The zoom shifts a view may take to fit a rectangle, nearest first.
constexpr int16_t kNearestFitShift = 1;
constexpr int16_t kFarthestFitShift = 5;
} // namespace

ToolView::ToolView() {
    RegisteredViews().push_back(this);
    ToolSelections::Instance().Attach(this);
    if (ScenarioDocument* document = ScenarioDocument::GetCurrent()) {
        document->Attach(this);
        m_document = document;
    }
}

ToolView::~ToolView() {
    auto& views = RegisteredViews();
    views.erase(std::find(views.begin(), views.end(), this));
}

void ToolView::RedrawAll() {
    if (RegisteredViews().empty() || IsGameRunningUnpaused()) {
        return;
    }
    for (ToolView* view : RegisteredViews()) {
        view->Invalidate();
    }
}

ToolView* ToolView::GetMain() {
    const KSSubject* current = ScenarioDocument::GetCurrent();
    const auto& views = RegisteredViews();
    const auto main = std::find_if(views.begin(), views.end(),
                                   [current](const ToolView* view) { return view->m_document == current; });
    return main != views.end() ? *main : nullptr;
}

void ToolView::Redraw() {
    if (!IsGameRunningUnpaused()) {
        Invalidate();
    }
}

void ToolView::ForEachErase() {
    // Runs over the registry itself, so an override called from here must not create or destroy a
    // view.
    for (ToolView* view : RegisteredViews()) {
        view->EraseToolFeedback();
    }
}

void ToolView::ForEachClearSightArea() {
    for (ToolView* view : RegisteredViews()) {
        // Views without a sight area are passed over, which spares them a redraw.
        if (!view->GetSightArea().empty()) {
            view->ClearSightArea();
        }
    }
}

void ToolView::ForEachAfterSwitch() {
    for (ToolView* view : RegisteredViews()) {
        view->AfterToolSwitch();
    }
}

void ToolView::ReceiveNotification(int32_t code, void* data) {
    // Forgetting the pointer keeps GetMain from matching this view to a document that has gone.
    if (code == kSubjectGoingAway && data == m_document) {
        m_document = nullptr;
    } else if (code >= ToolSelections::kSelectionChanged && code <= ToolSelections::kDragFinished) {
        Redraw();
    } else if (code == kRefreshTick) {
        // Calls Invalidate directly, since Redraw would do nothing in a running game, just when
        // the tick is needed.
        Invalidate();
    }
}

void ToolView::MoveRubberBand(const KSRect<int32_t>& newRect, const KSRect<int32_t>&) {
    EraseRubberBand();
    DrawRubberBand(newRect);
}

void ToolView::ShowAtCurrentZoom(const KSPoint<int32_t>& point) {
    ShowAt(GetZoomShift(), point);
}

void ToolView::EnsureVisible(const KSPoint<int32_t>& point) {
    const int32_t shift = GetZoomShift();
    int32_t originX = 0, originY = 0, width = 0, height = 0;
    GetScrollOrigin(originX, originY);
    GetViewSize(width, height);
    const int32_t x = point.GetX() >> shift;
    const int32_t y = point.GetY() >> shift;
    // With an origin of 100 and a width of 400, x counts as inside from 101 to 499.
    const bool inside =
        x >= originX + 1 && x <= originX + width - 1 && y >= originY + 1 && y <= originY + height - 1;
    if (!inside) {
        ShowAtCurrentZoom(point);
    }
}

void ToolView::ZoomToFit(const KSRect<int32_t>& rect) {
    int32_t width = 0, height = 0;
    GetViewSize(width, height);
    // Widened to 64 bits because the difference of two 32-bit edges can overflow.
    const int64_t rectWidth = int64_t{rect.GetRight()} - rect.GetLeft();
    const int64_t rectHeight = int64_t{rect.GetBottom()} - rect.GetTop();
    int16_t shift = kNearestFitShift;
    // For a view of 800 by 600 and a rectangle of 5000 by 3000, shifts 1 and 2 cover widths of
    // 1600 and 3200, and shift 3 covers 6400 by 4800, so 3 is used. At shift 5 the loop stops even
    // if the rectangle is still larger.
    while (shift < kFarthestFitShift &&
           ((int64_t{width} << shift) < rectWidth || (int64_t{height} << shift) < rectHeight)) {
        ++shift;
    }
    const int32_t centreX = static_cast<int32_t>((int64_t{rect.GetLeft()} + rect.GetRight()) / 2);
    const int32_t centreY = static_cast<int32_t>((int64_t{rect.GetTop()} + rect.GetBottom()) / 2);
    ShowAt(shift, {centreX, centreY});
}

void ToolView::SetSightLines(const std::vector<SightRecord>& lines) {
    m_sightLines = lines;
    Redraw();
}

void ToolView::SetSightArea(const std::vector<SightRecord>& area) {
    m_sightArea = area;
    Redraw();
}

void ToolView::ClearSightLines() {
    m_sightLines.clear();
    Redraw();
}

void ToolView::ClearSightArea() {
    m_sightArea.clear();
    Redraw();
}

bool ToolView::IsGameRunningUnpaused() {
    GameDocument* game = ToolModelLock::GetGame();
    // Without a game the answer is false, so views redraw at once.
    return game != nullptr && game->IsRunning() && !game->IsPaused();
}
