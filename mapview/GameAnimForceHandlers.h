#pragma once

#include "foundation/KSObserver.h"
#include "mapview/GameAnimObject.h"

#include <cstdint>
#include <vector>

class GameAnimForce;
class ScenSide;

// The unit icons of one side's picture of the battle. The side number says whose picture it is: 0
// the local side, 2 the other side. The handler owns its icons and draws and advances them itself:
// the manager sees only the handler.
class GameAnimForceHandler : public GameAnimObject {
public:
    GameAnimForceHandler(ScenSide& side, int32_t sideNumber) : m_side(side), m_sideNumber(sideNumber) {}
    ~GameAnimForceHandler() override;

    ScenSide& GetSide() const { return m_side; }
    int32_t GetSideNumber() const { return m_sideNumber; }
    // Whether a view in the side display mode (0, 1 or 2) shows this handler's icons.
    virtual bool IsShownInMode(int32_t sideDisplayMode) const { return sideDisplayMode == m_sideNumber; }
    // Every icon, in the order its side lists the forces or records.
    const std::vector<GameAnimForce*>& GetIcons() const { return m_icons; }

    // The icons draw themselves through Accept.
    void Refresh(GameAnimRefreshContext&) override {}
    // A marker where each destroyed unit last stood.
    void DrawEliminated(GameAnimRefreshContext& context);

protected:
    void AddIcon(GameAnimForce* icon) { m_icons.push_back(icon); }
    // Takes the icon out of the icons and any list of the handler's, and deletes it.
    void DeleteIcon(GameAnimForce* icon);
    // The handler's own lists let go of an icon about to be deleted.
    virtual void OnIconDeleted(GameAnimForce*) {}
    // Shows the visitor the icons in the order given, deleting the dead ones on the way; a walk in
    // either direction removes a dead icon from the list it is met in and from the icons.
    void AcceptList(std::vector<GameAnimForce*>& list, GameAnimObjectVisitor& visitor, bool reverse,
                    bool backwards);
    // Deletes the dead icons, so that no walk of the icons meets one whose force has gone.
    void DeleteDeadIcons();

private:
    ScenSide& m_side;
    int32_t m_sideNumber;
    std::vector<GameAnimForce*> m_icons;
};

// The icons of the side's own forces, filed by their depth in the chain of command so that
// subordinates are drawn under their superiors and commanders are found first.
class GameAnimRealForceHandler : public GameAnimForceHandler, public KSObserver {
public:
    // The display mode in which a view shows the real forces of both sides.
    static constexpr int32_t kBothSidesMode = 1;
    // What the handler hears from the game document of its side: orders or reports changed, a force
    // changed, a reinforcement arrived.
    static constexpr int32_t kOrdersOrReportsChanged = 7703;
    static constexpr int32_t kForceChanged = 91002;
    static constexpr int32_t kReinforcementArrived = 558001;
    // The level an icon is filed under before its links are known.
    static constexpr int32_t kInitialLevel = 12;

    // In a game whose local side this is, the handler listens to the game document.
    GameAnimRealForceHandler(ScenSide& side, int32_t sideNumber);

    bool IsShownInMode(int32_t sideDisplayMode) const override {
        return sideDisplayMode == kBothSidesMode || GameAnimForceHandler::IsShownInMode(sideDisplayMode);
    }

    // Creates an icon for every force of the side; once, right after the handler joined the manager.
    void Build();
    // Files the on-map icons again by their level in the chain of command, after orders changed.
    virtual void Relink();
    // Every icon's data, from its force; always also those whose force says nothing changed.
    virtual void UpdateAll(bool always);
    // The lists by level, each with the smallest units first.
    const std::vector<std::vector<GameAnimForce*>>& GetLevels() const { return m_levels; }
    bool IsDirty() const { return m_dirty; }

    void Step() override;
    void MinuteDone() override;
    // Forward: the deepest level first, each from its smallest unit on, so commanders come last and
    // lie on top; reverse the other way round.
    void Accept(GameAnimObjectVisitor& visitor, bool reverse) override;
    void ReceiveNotification(int32_t code, void* data) override;
    // Only the three changes above: the game clock's steps and minutes are the manager's concern,
    // and a sub-step queued here for nothing would make the clock wait for the interface thread.
    bool TakesQueued(int32_t code) const override;

    // Moves the icon from list oldLevel (-1 for none) to list newLevel, before the first icon of a
    // larger echelon; an icon without an establishment record goes first.
    void File(GameAnimForce* icon, int32_t oldLevel, int32_t newLevel);

protected:
    void OnIconDeleted(GameAnimForce* icon) override;

private:
    static bool ChangesIcons(int32_t code);

    std::vector<std::vector<GameAnimForce*>> m_levels;
    bool m_dirty = false;
};

// The icons of what the side knows of its enemy (its intelligence records).
class GameAnimEnemyForceHandler : public GameAnimForceHandler {
public:
    using GameAnimForceHandler::GameAnimForceHandler;

    // Creates an icon for every record; a very old record stays hidden until its next update.
    void Build();
    // At the end of a game every enemy unit on the map shows where it truly is.
    virtual void RevealAll();

    void Step() override;
    void MinuteDone() override;
    // Forward from the last record to the first.
    void Accept(GameAnimObjectVisitor& visitor, bool reverse) override;
};

// The markers of the destroyed units of the local side's two handlers, while the view asks for them.
class GameAnimEliminatedUnitsHandler : public GameAnimObject {
public:
    GameAnimEliminatedUnitsHandler(GameAnimRealForceHandler* own, GameAnimEnemyForceHandler* enemy)
        : m_own(own), m_enemy(enemy) {}

    void Refresh(GameAnimRefreshContext& context) override;
    void Step() override {}
    void MinuteDone() override {}

private:
    GameAnimRealForceHandler* m_own;
    GameAnimEnemyForceHandler* m_enemy;
};
