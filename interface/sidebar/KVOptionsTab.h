#pragma once

// The options tab of the side bar's tool palette: scrolling the map at its edge, military symbols,
// and what a bombarding force does once its time has run out. The first two follow the map view's
// display options, whoever changes them.

#include "foundation/KSObserver.h"
#include "wgui/controls/WGContainerControl.h"

#include <cstdint>

class GameDocument;
class Win32GameView;

class KVOptionsTab : public WGContainerControl, public KSObserver {
public:
    static constexpr int kWidth = 182;
    static constexpr int kHeight = 96;
    static constexpr UINT kDialogId = 130;
    static constexpr UINT kAutoscrollBox = 1142;
    static constexpr UINT kMilitarySymbolsBox = 1120;
    static constexpr UINT kRestAfterBombardBox = 1143;

    static void RegisterTemplate();

    KVOptionsTab() = default;
    ~KVOptionsTab() override;

    // "Rest After Bombard" starts as the current game's choice.
    void Create(int x, int y, WGContainerControl* parent);
    void ReceiveNotification(int code, WGControl* sender) override;
    void ReceiveNotification(int32_t code, void* data) override;

private:
    static GameDocument* CurrentGame();
    static Win32GameView* CurrentGameView();
    void ShowOptions();
};
