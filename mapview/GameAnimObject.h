#pragma once

#include <cstdint>

class GameAnimManager;

// Something that moves or changes on the map while a game runs. The animation manager owns it from
// the moment it is added.
class GameAnimObject {
public:
    GameAnimObject() = default;
    virtual ~GameAnimObject() = default;
    GameAnimObject(const GameAnimObject&) = delete;
    GameAnimObject& operator=(const GameAnimObject&) = delete;

    // 1, 2, 3, ... in the order the manager took the objects; 0 before.
    int32_t GetSerial() const { return m_serial; }
    // Null before the object was added.
    GameAnimManager* GetManager() const { return m_manager; }

private:
    friend class GameAnimManager;

    int32_t m_serial = 0;
    GameAnimManager* m_manager = nullptr;
};
