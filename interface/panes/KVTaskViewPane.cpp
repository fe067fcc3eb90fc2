/*
 * Shows a selected task's settings as text, with its facing on a dial. A static table of rows and
 * a few single items make up the dialog template, and loading it calls back for the dial. Each
 * time the pane proves applicable, Fill copies the task's data into the controls by id. Nothing is
 * written back to the task: a turned dial is simply set again from the data.
 */
#include "interface/panes/KVTaskViewPane.h"

#include "ai/planning/FormationType.h"
#include "game/GameTime.h"
#include "interface/panes/KVAngleControl.h"
#include "interface/panes/KVSelectedTask.h"
#include "interface/panes/KVTaskPaneTemplates.h"
#include "mapview/GameAnimTask.h"
#include "scenario/forces/ScenBandTables.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <cstdio>
#include <string>

namespace {

// A row of the pane: its label and the text that shows its value, in dialog units.
struct TaskViewRow {
    const char* label;
    UINT value;
    short x;
    short y;
    short width;
};

// Two columns, at x 1 and x 64. The three time rows use the full width, so their values are 95
// units wide.
constexpr TaskViewRow kTaskViewRows[] = {
    {"Start", KVTaskViewPane::kStart, 1, 20, 95},        {"End", KVTaskViewPane::kEnd, 1, 29, 95},
    {"Duration", KVTaskViewPane::kDuration, 1, 38, 95},  {"Aggro", KVTaskViewPane::kAggression, 1, 49, 29},
    {"Route", KVTaskViewPane::kRoute, 64, 49, 32},       {"Move", KVTaskViewPane::kMoveMode, 1, 58, 29},
    {"ROF", KVTaskViewPane::kRateOfFire, 64, 58, 32},    {"Losses", KVTaskViewPane::kLosses, 1, 67, 29},
    {"Frontage", KVTaskViewPane::kFrontage, 64, 67, 32}, {"Depth", KVTaskViewPane::kDepth, 64, 76, 32},
};

std::vector<platform::DialogItemTemplate> TaskViewItems() {
    using namespace KVTaskPaneTemplates;
    // The dial's placeholder and the "Auto" text overlap at x 31 on purpose, as ShowFacing shows
    // just one of them.
    std::vector<platform::DialogItemTemplate> items = {
        Label(KVTaskViewPane::kHeading, "", {1, 1, 128, 8}),
        Label(KVTaskViewPane::kFormation, "", {1, 10, 128, 8}),
        Label(WORD(-1), "Facing:", {1, 88, 28, 8}),
        Placeholder(KVTaskViewPane::kFacing, {31, 87, 23, 22}),
        Label(KVTaskViewPane::kAutoFacing, "", {31, 88, 40, 8}),
    };
    for (const TaskViewRow& row : kTaskViewRows) {
        items.push_back(Label(WORD(-1), row.label, {row.x, row.y, 31, 8}));
        // The value starts 33 units right of its label, which is 31 wide. In the left column it
        // runs from 34 to 63, just short of the right column at 64; there it ends at 129, inside
        // the template's 130.
        items.push_back(Label(WORD(row.value), "", {short(row.x + 33), row.y, row.width, 8}));
    }
    return items;
}

// A stored 0 stands for an automatic frontage or depth, not for a length of no metres.
std::string MetresOrAuto(int32_t metres) {
    return metres == 0 ? std::string("Auto") : std::to_string(metres);
}

} // namespace

// Loading has to follow the base's Create, as the controls go into this pane, and m_facing is set
// during the load. Fitting the size comes last, when the controls exist.
void KVTaskViewPane::Create(KVDataSummaryControl* control) {
    KVDataSummaryPane::Create(control);
    KVTaskPaneTemplates::Load(kDialogId, TaskViewItems(), this);
    SetText(kAutoFacing, "Auto");
    ResizeToFit();
}

// Keeps a second pointer to the dial in m_facing for later updates. For other ids it returns false
// and leaves the result untouched.
bool KVTaskViewPane::CreateReplacementControl(UINT controlId, WGControl** result) {
    if (controlId != kFacing)
        return false;
    *result = m_facing = new KVAngleControl;
    return true;
}

bool KVTaskViewPane::ShowIfApplicable() {
    GameAnimTask* task = KVSelectedTask::OfTaskMarker();
    if (task != nullptr)
        Fill(task->GetData());
    return task != nullptr;
}

// Task type, formation, route, move mode and rate of fire index their name tables directly, so the
// data must hold valid codes. Aggression and losses are values that the band tables turn into
// names.
void KVTaskViewPane::Fill(const GameAnimTaskData& data) {
    SetText(kHeading, (std::string(kTaskTypeNames[data.taskType]) + " task").c_str());
    SetText(kFormation, kFormationTypeNames[data.formationType]);
    SetText(kStart, FormatGameTime(data.startTime).c_str());
    SetText(kEnd, FormatGameTime(data.endTime).c_str());
    // The end time is the last minute of the task, so a minute is added: 06:00 to 06:59 lasts one
    // hour.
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
    ShowFacing(data);
    InvalidateAll();
}

// Shows either the "Auto" text or the dial. With automatic facing the stored angle is not read,
// and the hidden dial keeps its earlier one. The facing is stored in 4096ths of the dial's unit,
// so 2048 becomes 0.5.
void KVTaskViewPane::ShowFacing(const GameAnimTaskData& data) {
    if (WGControl* automatic = GetControl(kAutoFacing))
        automatic->Show(data.autoFacing);
    if (m_facing != nullptr) {
        m_facing->Show(!data.autoFacing);
        if (!data.autoFacing)
            m_facing->SetAngle(data.facing / 4096.0);
    }
}

void KVTaskViewPane::ReceiveNotification(int code, WGControl* sender) {
    // With no task marker selected there is no facing to restore, and the dial stays as turned.
    // The notification goes on to the base class in either case.
    if (code == KVAngleControl::kNotifyAngleChanged && sender == m_facing)
        if (GameAnimTask* task = KVSelectedTask::OfTaskMarker())
            ShowFacing(task->GetData());
    KVDataSummaryPane::ReceiveNotification(code, sender);
}

// An id without a control is passed over.
void KVTaskViewPane::SetText(UINT id, const char* text) {
    if (WGControl* control = GetControl(id))
        control->SetControlText(text);
}
