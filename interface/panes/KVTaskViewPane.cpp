#include "interface/panes/KVTaskViewPane.h"

#include "ai/planning/FormationType.h"
#include "game/GameTime.h"
#include "interface/ToolSelections.h"
#include "interface/panes/KVAngleControl.h"
#include "interface/panes/KVPaneTemplate.h"
#include "interface/panes/KVSelectedTask.h"
#include "mapview/GameAnimTask.h"
#include "scenario/forces/ScenBandTables.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "wgui/replacement/WGControlReplacement.h"

#include <cstdio>
#include <string>

namespace {

// A row of the pane: its label and the text that shows its value.
struct TaskViewRow {
    const char* label;
    UINT value;
    int x;
    int y;
};

constexpr TaskViewRow kTaskViewRows[] = {
    {"Start", KVTaskViewPane::kStart, 2, 34},      {"End", KVTaskViewPane::kEnd, 2, 48},
    {"Duration", KVTaskViewPane::kDuration, 2, 62}, {"Aggro", KVTaskViewPane::kAggression, 2, 78},
    {"Route", KVTaskViewPane::kRoute, 98, 78},      {"Move", KVTaskViewPane::kMoveMode, 2, 92},
    {"ROF", KVTaskViewPane::kRateOfFire, 98, 92},   {"Losses", KVTaskViewPane::kLosses, 2, 106},
    {"Frontage", KVTaskViewPane::kFrontage, 98, 106}, {"Depth", KVTaskViewPane::kDepth, 98, 120},
};

std::vector<platform::DialogItemTemplate> TaskViewItems() {
    using namespace KVPaneTemplate;
    std::vector<platform::DialogItemTemplate> items = {
        Label(KVTaskViewPane::kHeading, "", {2, 2, 192, 14}),
        Label(KVTaskViewPane::kFormation, "", {2, 18, 192, 14}),
        Label(WORD(-1), "Facing:", {2, 138, 44, 14}),
        Placeholder(KVTaskViewPane::kFacing, {48, 136, 35, 35}),
        Label(KVTaskViewPane::kAutoFacing, "", {48, 138, 60, 14}),
    };
    for (const TaskViewRow& row : kTaskViewRows) {
        // The long texts of the times take the whole width after the label.
        const int width = row.y < 78 ? 140 : 52;
        items.push_back(Label(WORD(-1), row.label, {row.x, row.y, 44, 14}));
        items.push_back(Label(WORD(row.value), "", {row.x + 46, row.y, width, 14}));
    }
    return items;
}

std::string MetresOrAuto(int32_t metres) {
    return metres == 0 ? std::string("Auto") : std::to_string(metres);
}

} // namespace

void KVTaskViewPane::RegisterTemplate() {
    KVPaneTemplate::Register(kDialogId, TaskViewItems());
}

void KVTaskViewPane::Create(KVDataSummaryControl* control) {
    KVDataSummaryPane::Create(control);
    RegisterTemplate();
    WGControlReplacement::LoadControlsFromResource(kDialogId, this, nullptr);
    SetText(kAutoFacing, "Auto");
    ResizeToFit();
}

bool KVTaskViewPane::CreateReplacementControl(UINT controlId, WGControl** result) {
    if (controlId != kFacing)
        return false;
    *result = m_facing = new KVAngleControl;
    return true;
}

bool KVTaskViewPane::ShowIfApplicable() {
    const ToolSelections& selections = ToolSelections::Instance();
    if (!selections.HasSelection(8) || selections.HasSelection(11))
        return false;
    GameAnimTask* task = KVSelectedTask::Get();
    if (task == nullptr)
        return false;
    Fill(task->GetData());
    return true;
}

void KVTaskViewPane::Fill(const GameAnimTaskData& data) {
    SetText(kHeading, (std::string(kTaskTypeNames[data.taskType]) + " task").c_str());
    SetText(kFormation, kFormationTypeNames[data.formationType]);
    SetText(kStart, FormatGameTime(data.startTime).c_str());
    SetText(kEnd, FormatGameTime(data.endTime).c_str());
    std::string duration;
    (data.endTime + kOneMinute - data.startTime).Format(duration);
    SetText(kDuration, duration.c_str());
    SetText(kAggression, kTaskAggressionBands.GetBandName(data.aggression));
    SetText(kRoute, kRouteTypeNames[data.routeType]);
    SetText(kMoveMode, kMoveRateNames[data.moveMode]);
    SetText(kRateOfFire, kRateOfFireNames[data.rateOfFire]);
    SetText(kLosses, kTaskLossesBands.GetBandName(data.lossTolerance));
    SetText(kFrontage, MetresOrAuto(data.frontage).c_str());
    SetText(kDepth, MetresOrAuto(data.depth).c_str());
    if (WGControl* automatic = GetControl(kAutoFacing))
        automatic->Show(data.autoFacing);
    if (m_facing != nullptr) {
        m_facing->Show(!data.autoFacing);
        if (!data.autoFacing)
            m_facing->SetAngle(data.facing / 4096.0);
    }
    InvalidateAll();
}

void KVTaskViewPane::SetText(UINT id, const char* text) {
    if (WGControl* control = GetControl(id))
        control->SetControlText(text);
}
