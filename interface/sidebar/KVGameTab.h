#pragma once

// The game tab of the side bar's tool palette: load, save, about, minimise, leave and surrender.
// Its buttons only send their ids; the in-game window carries them out. The surrender button
// offers to accept the enemy's offer while one stands, and goes dark once the game is over.

#include "foundation/KSObserver.h"
#include "wgui/controls/WGContainerControl.h"

#include <array>
#include <cstdint>

class GameDocument;
class ScenSide;
class WGButtonControl;

class KVGameTab : public WGContainerControl, public KSObserver {
public:
    static constexpr int kWidth = 182;
    static constexpr int kHeight = 96;
    static constexpr UINT kLoadGameId = 3062;
    static constexpr UINT kSaveGameId = 3063;
    static constexpr UINT kAboutId = 3066;
    static constexpr UINT kMinimiseId = 3064;
    static constexpr UINT kLeaveGameId = 3067;
    static constexpr UINT kSurrenderId = 3085;

    struct Button {
        const char* text;
        UINT id;
    };
    static constexpr std::array<Button, 6> kButtons = {{{"Load Game", kLoadGameId},
                                                        {"Save Game", kSaveGameId},
                                                        {"About", kAboutId},
                                                        {"Minimise", kMinimiseId},
                                                        {"Leave Game", kLeaveGameId},
                                                        {"Surrender", kSurrenderId}}};

    KVGameTab() = default;
    ~KVGameTab() override;

    // "Load Game" is disabled in a game for two.
    void Create(int x, int y, WGContainerControl* parent);
    void ReceiveNotification(int32_t code, void* data) override;
    using WGContainerControl::ReceiveNotification;

    WGButtonControl* GetButton(UINT id);

private:
    void Observe(KSSubject* subject);
    void UpdateSurrenderButton();

    GameDocument* m_document = nullptr;
    ScenSide* m_side = nullptr;
    ScenSide* m_enemy = nullptr;
};
