#pragma once

#include "foundation/KSGeometry.h"
#include "mapview/GameAnimObject.h"

#include <cstdint>

class ScenBaseForce;

// The icon of one force on the map: a force of the player's side or a record of what the side
// knows of an enemy force. The force is linked to its icon while the icon lives. Until the icons
// keep their own displayed data, the icon shows the force where the force stands.
class GameAnimForce : public GameAnimObject {
public:
    explicit GameAnimForce(ScenBaseForce& force);
    ~GameAnimForce() override;

    ScenBaseForce& GetForce() const { return m_force; }
    KSPoint<int32_t> GetPosition() const;
    // A force of the side itself rather than an intelligence record of the enemy.
    bool IsOwnForce() const;

    // A hidden icon is not drawn nor found, though the object stays shown.
    bool IsHidden() const { return m_hidden; }
    void SetHidden(bool hidden) { m_hidden = hidden; }
    // How an intelligence record is shown; 2 is a record the keyboard steps over.
    int32_t GetDisplayStatus() const { return m_displayStatus; }
    void SetDisplayStatus(int32_t status) { m_displayStatus = status; }

private:
    ScenBaseForce& m_force;
    bool m_hidden = false;
    int32_t m_displayStatus = 0;
};
