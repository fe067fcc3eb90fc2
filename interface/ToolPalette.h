#pragma once

#include "foundation/KSObserver.h"

#include <cstdint>

class ScenCommand;
class ScenPlayer;

// The palette of map tools. When it is present, a game that starts gives it the local command and
// tells it the local player (7701), so that its task buttons follow what that player may order.
class ToolPalette : public KSObserver {
public:
    static constexpr int32_t kLocalPlayerChanged = 7701;

    ToolPalette();
    ~ToolPalette() override;

    // The palette of the program; null when none exists.
    static ToolPalette* GetCurrent();

    void SetCommand(ScenCommand* command) { m_command = command; }
    ScenCommand* GetCommand() const { return m_command; }
    ScenPlayer* GetPlayer() const { return m_player; }

    void ReceiveNotification(int32_t code, void* data) override;

private:
    ScenCommand* m_command = nullptr;
    ScenPlayer* m_player = nullptr;
};
