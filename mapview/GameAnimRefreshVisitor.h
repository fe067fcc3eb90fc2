#pragma once

#include "mapview/GameAnimObject.h"

class GameAnimRefreshContext;

// Draws the shown objects through a context, letting through only the unit icons the view's
// options ask for: the units flag, and the side display mode (0 the local side's forces and its
// picture of the enemy, 1 both sides' forces and no pictures, 2 the other side's forces and its
// picture of the local side). The player's tasks are left to the selection overlay in a game.
class GameAnimRefreshVisitor : public GameAnimObjectVisitor {
public:
    explicit GameAnimRefreshVisitor(GameAnimRefreshContext& context) : m_context(context) {}

    void Visit(GameAnimObject& object) override;
    bool Accepts(GameAnimObject& object) override;

private:
    GameAnimRefreshContext& m_context;
};
