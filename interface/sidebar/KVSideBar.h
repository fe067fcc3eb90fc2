#pragma once

// The 210-pixel column at the left of the in-game window: the mini map, the zoom, the weather, the
// victory meter, the game time and speed, the tool palette and the data area, laid out once. Every
// command of its buttons goes on to the in-game window as a window command.

#include "platform/framework/CFont.h"
#include "wgui/window/WGChildWindow.h"

class KVDataSummaryControl;
class KVGameSpeedControl;
class KVGameTimeControl;
class KVStratMapControl;
class KVToolPalette;
class KVVictoryMeterControl;
class KVWeatherControl;
class KVZoomLevelControl;

class KVSideBar : public WGChildWindow {
public:
    static constexpr int kWidth = 210;
    static constexpr UINT kRightClickCommand = 3061;

    KVSideBar() = default;
    ~KVSideBar() override;

    // The side bar's font, which every control and pane in it draws with.
    static void CreateSideBarFont(CFont& font);

    void OnInitChildWindow() override;
    void ReceiveNotification(int code, WGControl* sender) override;
    void OnRButtonDown(CPoint local) override;

    KVStratMapControl* GetMiniMap() const { return m_miniMap; }
    KVZoomLevelControl* GetZoomControl() const { return m_zoom; }
    KVWeatherControl* GetWeather() const { return m_weather; }
    KVVictoryMeterControl* GetVictoryMeter() const { return m_victoryMeter; }
    KVGameTimeControl* GetGameTime() const { return m_gameTime; }
    KVGameSpeedControl* GetGameSpeed() const { return m_gameSpeed; }
    KVToolPalette* GetToolPalette() const { return m_toolPalette; }
    KVDataSummaryControl* GetDataSummary() const { return m_dataSummary; }

private:
    void CreateFont();
    void CreateControls();
    // The command to the in-game window.
    void SendCommand(UINT id);

    CFont m_font;
    KVStratMapControl* m_miniMap = nullptr;
    KVZoomLevelControl* m_zoom = nullptr;
    KVWeatherControl* m_weather = nullptr;
    KVVictoryMeterControl* m_victoryMeter = nullptr;
    KVGameTimeControl* m_gameTime = nullptr;
    KVGameSpeedControl* m_gameSpeed = nullptr;
    KVToolPalette* m_toolPalette = nullptr;
    KVDataSummaryControl* m_dataSummary = nullptr;
};
