#pragma once

#include "foundation/KSColor.h"
#include "foundation/KSGeometry.h"
#include "mapview/Win32ScenarioView.h"

#include <cstdint>
#include <string>

class GameAnimForce;

// The map view of a running game. Besides the scenario view's work it opens the developer menu at
// the pointer on F12, owned by its parent window so that the menu's commands take the parent's
// route (this view first). Edge scrolling, the message list and the perspectives come later.
class Win32GameView : public Win32ScenarioView {
public:
    static constexpr UINT kDeveloperMenu = 128;

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The menu's one popup at the screen point, kept within the view; whether a command was chosen.
    bool ShowDeveloperMenu(POINT screenPoint);

    static constexpr int32_t kMessageLife = 15000;

    // Puts a message on the map of every in-game view for its full life.
    static void AddMapMessage(const std::string& text, int32_t type, const KSPoint<int32_t>& location,
                              GameAnimForce* force, const KSColor& colour);

    // Scrolling at the map's edge, switched by the player; the scrolling itself comes with the
    // view's mouse hook.
    void EnableMouseHook(bool enable) { m_hookInstalled = enable; }
    bool IsMouseHookEnabled() const { return m_hookInstalled; }

private:
    bool m_hookInstalled = false;
};
