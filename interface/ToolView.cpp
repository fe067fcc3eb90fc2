#include "interface/ToolView.h"

#include "game/GameDocument.h"

#include <algorithm>
#include <vector>

namespace {
// In creation order.
std::vector<ToolView*>& RegisteredViews() {
    static std::vector<ToolView*> views;
    return views;
}
} // namespace

ToolView::ToolView() {
    RegisteredViews().push_back(this);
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

void ToolView::Redraw() {
    if (!IsGameRunningUnpaused()) {
        Invalidate();
    }
}

void ToolView::ReceiveNotification(int32_t code, void*) {
    if (code >= 1001 && code <= 1003) {
        Redraw();
    } else if (code == kRefreshTick) {
        Invalidate();
    }
}

bool ToolView::IsGameRunningUnpaused() {
    auto* game = dynamic_cast<GameDocument*>(ScenarioDocument::GetCurrent());
    return game != nullptr && game->IsRunning() && !game->IsPaused();
}
