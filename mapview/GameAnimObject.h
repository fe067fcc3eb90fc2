#pragma once

#include "foundation/ToolSelectable.h"

#include <cstdint>
#include <optional>

class GameAnimManager;
class GameAnimObject;
class GameAnimRefreshContext;

// Walks the animation objects. A container asks Accepts before it passes the visitor on to its
// members; a refusal skips the container and all it holds.
class GameAnimObjectVisitor {
public:
    virtual ~GameAnimObjectVisitor() = default;

    virtual void Visit(GameAnimObject& object) = 0;
    virtual bool Accepts(GameAnimObject&) { return true; }
};

// Something that moves or changes on the map while a game runs. The animation manager owns it from
// the moment it is added; an object never deletes itself but marks itself dead, and the manager
// lets it go at its next pass over the objects.
class GameAnimObject : public ToolSelectable {
public:
    GameAnimObject() = default;
    ~GameAnimObject() override = default;
    GameAnimObject(const GameAnimObject&) = delete;
    GameAnimObject& operator=(const GameAnimObject&) = delete;

    // Draws the object through the context; nothing it draws may come from the simulation itself.
    virtual void Refresh(GameAnimRefreshContext& context) = 0;
    // One sub-step of the game clock has passed.
    virtual void Step() = 0;
    // One game minute has been completed.
    virtual void MinuteDone() = 0;
    // The visitor sees the object itself; containers pass it on to their members instead.
    virtual void Accept(GameAnimObjectVisitor& visitor, bool reverse);

    bool IsDead() const { return m_dead; }
    void SetDead() { m_dead = true; }
    // Only shown objects are drawn and found on the map.
    bool IsShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }

    // 1, 2, 3, ... in the order the manager took the objects; 0 before.
    int32_t GetSerial() const { return m_serial; }
    // Null before the object was added.
    GameAnimManager* GetManager() const { return m_manager; }
    // A short-lived effect stops at the middle of its course until the views have drawn the scene
    // with it there, or it has waited for that longer than a view ever waits between two drawings,
    // so that the sub-steps of a fast game do not carry it through unseen. A drawing made before it
    // got there does not count: that is how a fast game skipped the middle. The effect stops as it
    // steps into its middle, and asks before each later step whether it still waits.
    void StopToBeSeen();
    bool WaitsToBeSeen();

private:
    friend class GameAnimManager;

    bool m_dead = false;
    bool m_shown = true;
    int32_t m_serial = 0;
    GameAnimManager* m_manager = nullptr;
    // The manager's drawing count and step clock when the effect stopped to be seen.
    struct Stop {
        uint64_t drawing = 0;
        uint64_t milliseconds = 0;
    };
    std::optional<Stop> m_stop;
};
