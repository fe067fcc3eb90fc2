#pragma once

// The side bar's pane for a way point of one of the player's own orders: it shows the task's type
// and formation and lets the player change the formation, movement, route, rate of fire, accepted
// losses, aggression, frontage, depth, facing and direct support, and a bombardment's or fire
// task's duration. Every change goes into the animated task's data, which writes the player's game
// task and has the orders sent; the scenario is never written here.

#include "interface/panes/KVDataSummaryPane.h"

#include <array>
#include <cstdint>
#include <vector>

class GameAnimTaskData;
class KSDateTime;
class KVAngleControl;
class KVFormationButtonControl;
class KVFrontageDepthControl;
class KVTaskDurationControl;
class WGCheckBoxControl;

class KVTaskEditPane : public KVDataSummaryPane {
public:
    static constexpr UINT kDialogId = 126;
    static constexpr UINT kTimingLabel = 1056;
    static constexpr UINT kTimingPlaceholder = 1044;
    static constexpr UINT kAssaultWhenReady = 1058;
    static constexpr UINT kTaskTypeText = 5047;
    static constexpr UINT kFormationRow = 5201;
    static constexpr UINT kFormationText = 5052;
    static constexpr UINT kFrontage = 5057;
    static constexpr UINT kFrontageLabel = 1113;
    static constexpr UINT kDepth = 5058;
    static constexpr UINT kDepthLabel = 1114;
    static constexpr UINT kAutoFrontageDepth = 1112;
    static constexpr UINT kFacing = 5152;
    static constexpr UINT kFacingLabel = 1116;
    static constexpr UINT kAutoFacing = 1115;
    static constexpr UINT kDirectSupportOnly = 1147;
    static constexpr UINT kFirstLossButton = 1064;

    // The radio button of each value, by the value.
    static constexpr std::array<UINT, 2> kMoveModeButtons = {1046, 1045};
    static constexpr std::array<UINT, 6> kRouteTypeButtons = {1051, 1053, 1052, 1055, 1054, 1050};
    static constexpr std::array<UINT, 3> kRateOfFireButtons = {1061, 1062, 1063};
    static constexpr std::array<UINT, 5> kAggressionButtons = {1082, 1081, 1083, 1080, 1079};
    static constexpr std::array<UINT, 5> kLossButtons = {1067, 1066, 1068, 1065, 1064};

    // The pane from dialog 126, with the duration control and the formation buttons in place of their
    // placeholders, sized to its controls.
    void Create(KVDataSummaryControl* control);

    // Only a way point of one of the player's own orders: fills the pane from its task.
    bool ShowIfApplicable() override;
    bool CreateReplacementControl(UINT controlId, WGControl** result) override;
    void ReceiveNotification(int code, WGControl* sender) override;

    KVTaskDurationControl* GetDurationControl() const { return m_duration; }
    KVFrontageDepthControl* GetFrontageControl() const { return m_frontage; }
    KVFrontageDepthControl* GetDepthControl() const { return m_depth; }
    KVAngleControl* GetFacingControl() const { return m_facing; }
    const std::vector<KVFormationButtonControl*>& GetFormationButtons() const { return m_formationButtons; }

private:
    void FitRouteColumns();
    void RecordLayout();
    void Fill(GameAnimTaskData& data);
    void FillLayout(GameAnimTaskData& data);
    void FillFrontageDepthFacing(GameAnimTaskData& data);
    void SelectFormationButton(int32_t formation);
    // The task data of the selected way point of an own order; null while none is selected.
    GameAnimTaskData* EditedData() const;
    // Whether the notification changed the data.
    bool TakeChange(int code, WGControl* sender, GameAnimTaskData& data);
    bool TakeRadioChoice(UINT id, WGControl* sender, GameAnimTaskData& data);
    bool TakeCheckBox(UINT id, GameAnimTaskData& data);
    void StoreFrontageDepth(GameAnimTaskData& data);
    void MoveControls(const std::vector<WGControl*>& controls, int offset, int& applied);
    void ShowControls(const std::vector<WGControl*>& controls, bool show);
    WGCheckBoxControl* CheckBox(UINT id);
    // The later of the task's start and the game's current time.
    static KSDateTime DurationStart(const GameAnimTaskData& data);

    KVTaskDurationControl* m_duration = nullptr;
    KVFrontageDepthControl* m_frontage = nullptr;
    KVFrontageDepthControl* m_depth = nullptr;
    KVAngleControl* m_facing = nullptr;
    std::vector<KVFormationButtonControl*> m_formationButtons;
    std::vector<WGControl*> m_belowAssault;
    std::vector<WGControl*> m_belowAutoFacing;
    std::vector<WGControl*> m_frontageBlock;
    int m_timingRowHiddenOffset = 0;
    int m_durationRowShownOffset = 0;
    int m_frontageBlockHiddenOffset = 0;
    int m_belowAssaultApplied = 0;
    int m_belowAutoFacingApplied = 0;
};
