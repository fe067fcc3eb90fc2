#pragma once

#include "network/setup/GNGameSettings.h"
#include "network/setup/GNScenarioDetails.h"
#include "platform/window/ResourceTable.h"
#include "wgui/window/WGDialog.h"

#include <string>
#include <vector>

// The part of a set-up dialog that shows one scenario's details and edits its options: each of the
// two sides' reinforcement schedule and supply, the weather and the orders delay. Without details
// every option control is empty and disabled.
class ScenarioSetupDialog : public WGDialog {
public:
    static constexpr UINT kScenarioNameId = 1022;
    static constexpr UINT kDescriptionId = 15002;
    static constexpr UINT kSideNameIds[2][2] = {{15030, 15036}, {15035, 15037}};
    static constexpr UINT kSupplyComboIds[2] = {15031, 15032};
    static constexpr UINT kScheduleComboIds[2] = {15033, 15034};
    static constexpr UINT kHistoricalWeatherId = 15022;
    static constexpr UINT kBetterWeatherId = 15023;
    static constexpr UINT kWorseWeatherId = 15024;
    static constexpr UINT kSeasonalWeatherId = 15026;
    static constexpr UINT kOrdersDelayId = 15046;
    static constexpr UINT kOrdersDelayNameId = 15047;
    static constexpr int kOrdersDelayNotches = 5;
    static constexpr int kShownSides = 2;

    ScenarioSetupDialog(UINT resourceId, CWnd* parent);

    void SetDetails(const GNScenarioDetails& details, const GNScenarioOptions& options);
    void SetOptions(const GNScenarioOptions& options);
    void SetReadOnly(bool readOnly);
    const GNScenarioOptions& GetOptions() const { return m_options; }
    bool HasDetails() const { return m_hasDetails; }

    // The top command of the side (its first command), or -1 without details or commands.
    int32_t TopCommandOfSide(int side) const;
    // The side whose top command the command is, or -1.
    int SideOfCommand(int32_t command) const;
    // "side name - top command name" per side; the side name alone for a side without commands.
    std::vector<std::string> SideItems() const;

    // The orders-delay notch nearest the delay, the lower one of two as near; its value and name.
    static int NearestOrdersDelayNotch(CKepFloat delay);
    static CKepFloat OrdersDelayOfNotch(int notch);
    static const char* OrdersDelayName(int notch);
    // The scenario part of a dialog template, its top at the row given (dialog units). Both set-up
    // dialogs put it at the same place, their own rows below it.
    static std::vector<platform::DialogItemTemplate> ScenarioPartItems(short top);
    static constexpr short kScenarioPartTop = 24;
    static constexpr short kScenarioPartBottom = kScenarioPartTop + 184;

    void OnInitDialog() override;
    void ReceiveNotification(int code, WGControl* sender) override;

protected:
    // The options changed through a control.
    virtual void OnOptionsChanged() {}
    // Details of at least the two sides shown; with fewer the controls stay empty and disabled.
    bool ShowsDetails() const { return m_hasDetails && m_details.sides.size() >= kShownSides; }

private:
    void UpdateControls();
    void UpdateSide(int side);
    void UpdateWeather();
    void UpdateOrdersDelay();
    void EnableOptionControls(bool enable);
    void SetText(UINT id, const std::string& text);
    bool OnComboChanged(UINT id, int index);
    bool OnWeatherChosen(UINT id);

    bool m_initialised = false;
    bool m_hasDetails = false;
    GNScenarioDetails m_details;
    GNScenarioOptions m_options;
    bool m_readOnly = false;
};
