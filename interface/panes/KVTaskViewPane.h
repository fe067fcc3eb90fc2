#pragma once

// The side bar's read-only pane for a way point of a task the player does not edit here (a task of
// a force's plan or an objective's marker aside): the task's type, formation, timing, orders
// settings, frontage, depth and facing, the facing on a dial.

#include "interface/panes/KVDataSummaryPane.h"

class GameAnimTaskData;
class KVAngleControl;

class KVTaskViewPane : public KVDataSummaryPane {
public:
    static constexpr UINT kDialogId = 124;
    static constexpr UINT kHeading = 5047;
    static constexpr UINT kFormation = 5052;
    static constexpr UINT kStart = 5050;
    static constexpr UINT kEnd = 5051;
    static constexpr UINT kDuration = 5046;
    static constexpr UINT kAggression = 5053;
    static constexpr UINT kRoute = 5064;
    static constexpr UINT kMoveMode = 5054;
    static constexpr UINT kRateOfFire = 5059;
    static constexpr UINT kLosses = 5060;
    static constexpr UINT kFrontage = 5057;
    static constexpr UINT kDepth = 5058;
    static constexpr UINT kAutoFacing = 1115;
    static constexpr UINT kFacing = 5152;

    // The pane from dialog 124 with the facing dial, "Auto" in the facing's text, sized to fit.
    void Create(KVDataSummaryControl* control);

    // A selected task marker that is not an objective's: fills the pane from its task.
    bool ShowIfApplicable() override;
    bool CreateReplacementControl(UINT controlId, WGControl** result) override;
    // The pane only shows the facing: a dial the player turned shows the task's facing again.
    void ReceiveNotification(int code, WGControl* sender) override;

    KVAngleControl* GetFacingControl() const { return m_facing; }

private:
    void Fill(const GameAnimTaskData& data);
    void ShowFacing(const GameAnimTaskData& data);
    void SetText(UINT id, const char* text);

    KVAngleControl* m_facing = nullptr;
};
