#pragma once

#include "mapview/GameAnimObject.h"

#include <cstdint>

class ScenSide;

// The unit icons of one side's picture of the battle. The side number says whose picture it is: 0
// the local side, 2 the other side. The icons themselves come with the unit icon drawing; until
// then a handler keeps its place in the scene and in its side, and has nothing to refresh.
class GameAnimForceHandler : public GameAnimObject {
public:
    GameAnimForceHandler(ScenSide& side, int32_t sideNumber) : m_side(side), m_sideNumber(sideNumber) {}

    ScenSide& GetSide() const { return m_side; }
    int32_t GetSideNumber() const { return m_sideNumber; }
    // Whether a view in the side display mode (0, 1 or 2) shows this handler's icons.
    virtual bool IsShownInMode(int32_t sideDisplayMode) const { return sideDisplayMode == m_sideNumber; }

    void Refresh(GameAnimRefreshContext&) override {}
    void Step() override {}
    void MinuteDone() override {}

private:
    ScenSide& m_side;
    int32_t m_sideNumber;
};

// The icons of the side's own forces.
class GameAnimRealForceHandler : public GameAnimForceHandler {
public:
    // The display mode in which a view shows the real forces of both sides.
    static constexpr int32_t kBothSidesMode = 1;

    using GameAnimForceHandler::GameAnimForceHandler;

    bool IsShownInMode(int32_t sideDisplayMode) const override {
        return sideDisplayMode == kBothSidesMode || GameAnimForceHandler::IsShownInMode(sideDisplayMode);
    }

    // Files the on-map icons again by their level in the chain of command, after orders changed.
    virtual void Relink() {}
    // The icons not marked up to date.
    virtual void RefreshIcons() {}
    // Every icon; always also those marked up to date.
    virtual void UpdateAll(bool always) { static_cast<void>(always); }
};

// The icons of what the side knows of its enemy (its intelligence records).
class GameAnimEnemyForceHandler : public GameAnimForceHandler {
public:
    using GameAnimForceHandler::GameAnimForceHandler;

    // At the end of a game every enemy unit on the map shows where it truly is.
    virtual void RevealAll() {}
};
