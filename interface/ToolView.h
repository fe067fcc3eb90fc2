#pragma once

#include "foundation/KSObserver.h"

#include <cstdint>

// The map view as the tools see it. Every live view is registered, so that selection changes and
// tool switches reach all map views at once. While a game runs unpaused the views are not redrawn
// on each change: the game's refresh tick redraws them.
class ToolView : public KSObserver {
public:
    static constexpr int32_t kRefreshTick = 9005;

    ToolView();
    ~ToolView() override;

    // Every registered view, unless a game runs unpaused.
    static void RedrawAll();
    // This view, under the same condition.
    void Redraw();

    // Selection changes redraw under the same condition; the refresh tick always does.
    void ReceiveNotification(int32_t code, void* data) override;

protected:
    // Invalidates the whole view.
    virtual void Invalidate() = 0;

private:
    static bool IsGameRunningUnpaused();
};
