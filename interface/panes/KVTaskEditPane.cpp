#include "interface/panes/KVTaskEditPane.h"

#include "ai/planning/FormationType.h"
#include "interface/ToolSelections.h"
#include "interface/panes/KVAngleControl.h"
#include "interface/panes/KVFormationButtonControl.h"
#include "interface/panes/KVFrontageDepthControl.h"
#include "interface/panes/KVPaneTemplate.h"
#include "interface/panes/KVSelectedTask.h"
#include "interface/panes/KVTaskDurationControl.h"
#include "mapview/GameAnimTask.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenBandTables.h"
#include "scenario/forces/TaskType.h"
#include "wgui/controls/WGCheckBoxControl.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/controls/WGRadioButtonControl.h"
#include "wgui/replacement/WGControlReplacement.h"

#include <algorithm>
#include <cmath>

namespace {

using KVPaneTemplate::PixelRect;

// The value of the button in a table of buttons by value; -1 for a button not in it.
template <size_t N>
int ValueOfButton(const std::array<UINT, N>& buttons, UINT id) {
    const auto found = std::find(buttons.begin(), buttons.end(), id);
    return found != buttons.end() ? int(found - buttons.begin()) : -1;
}

// Selects the button of the value; a value outside the table selects none.
template <size_t N>
void SelectButtonOfValue(WGContainerControl& pane, const std::array<UINT, N>& buttons, int32_t value) {
    for (size_t index = 0; index < N; ++index)
        if (auto* radio = dynamic_cast<WGRadioButtonControl*>(pane.GetControl(buttons[index])))
            radio->Select(int32_t(index) == value);
}

// Five buttons of a band row, weakest to strongest from the left: Min, Low, Med, High, Max.
void AddBandRow(std::vector<platform::DialogItemTemplate>& items, const std::array<UINT, 5>& byBand,
                const char* group, int y) {
    static constexpr const char* kCaptions[] = {"Max", "High", "Med", "Low", "Min"};
    for (int band = 0; band < 5; ++band) {
        const std::string text = std::string(group) + ":" + kCaptions[band];
        items.push_back(KVPaneTemplate::Radio(WORD(byBand[size_t(band)]), text.c_str(),
                                              PixelRect{40 + (4 - band) * 31, y, 30, 16}));
    }
}

// The layout's rows, 18 pixels apart: the timing row, the hidden assault box, the radio rows from the
// movement mode, then frontage, depth and facing, and the direct-support box last.
constexpr int kRowPitch = 18;
constexpr int kTimingRowTop = 56;
constexpr int kAssaultRowTop = kTimingRowTop + kRowPitch;
constexpr int kMoveRowTop = kAssaultRowTop + kRowPitch;
constexpr int kLossRowTop = kMoveRowTop + 4 * kRowPitch;
constexpr int kFrontageRowTop = kLossRowTop + 2 * kRowPitch;
constexpr int kFacingRowTop = kFrontageRowTop + 2 * kRowPitch;

std::vector<platform::DialogItemTemplate> TaskEditItems() {
    using namespace KVPaneTemplate;
    std::vector<platform::DialogItemTemplate> items = {
        Label(KVTaskEditPane::kTaskTypeText, "", {2, 2, 192, 14}),
        Label(WORD(-1), "Formation", {2, 18, 50, 14}),
        Label(KVTaskEditPane::kFormationText, "", {54, 18, 140, 14}),
        Placeholder(KVTaskEditPane::kFormationRow, {3, 34, 190, 19}),
        Label(KVTaskEditPane::kTimingLabel, "Start", {2, kTimingRowTop + 2, 52, 14}),
        Placeholder(KVTaskEditPane::kTimingPlaceholder, {56, kTimingRowTop, 136, 16}),
        CheckBox(KVTaskEditPane::kAssaultWhenReady, "Assault When Ready", {2, kAssaultRowTop, 150, 14}),
        Label(WORD(-1), "Move", {2, kMoveRowTop + 2, 36, 14}),
        Radio(1045, "M:Normal", {40, kMoveRowTop, 76, 16}),
        Radio(1046, "M:Fastest", {118, kMoveRowTop, 76, 16}),
        Label(WORD(-1), "Route", {2, kMoveRowTop + kRowPitch + 2, 36, 14}),
        Radio(1050, "R:Unspecified", {40, kMoveRowTop + kRowPitch, 50, 16}),
        Radio(1051, "R:Quickest", {92, kMoveRowTop + kRowPitch, 50, 16}),
        Radio(1052, "R:Avoidance", {144, kMoveRowTop + kRowPitch, 50, 16}),
        Radio(1053, "R:Covered", {40, kMoveRowTop + 2 * kRowPitch, 50, 16}),
        Radio(1054, "R:Shortest", {92, kMoveRowTop + 2 * kRowPitch, 50, 16}),
        Radio(1055, "R:Safest", {144, kMoveRowTop + 2 * kRowPitch, 50, 16}),
        Label(WORD(-1), "ROF", {2, kMoveRowTop + 3 * kRowPitch + 2, 36, 14}),
        Radio(1061, "F:Slow", {40, kMoveRowTop + 3 * kRowPitch, 50, 16}),
        Radio(1062, "F:Normal", {92, kMoveRowTop + 3 * kRowPitch, 50, 16}),
        Radio(1063, "F:Rapid", {144, kMoveRowTop + 3 * kRowPitch, 50, 16}),
        Label(WORD(-1), "Losses", {2, kLossRowTop + 2, 36, 14}),
        Label(WORD(-1), "Aggro", {2, kLossRowTop + kRowPitch + 2, 36, 14}),
        Label(KVTaskEditPane::kFrontageLabel, "Frontage", {2, kFrontageRowTop + 2, 52, 14}),
        PushButton(KVTaskEditPane::kFrontage, "4000m", {56, kFrontageRowTop, 64, 16}),
        CheckBox(KVTaskEditPane::kAutoFrontageDepth, "Auto", {126, kFrontageRowTop + 9, 60, 14}),
        Label(KVTaskEditPane::kDepthLabel, "Depth", {2, kFrontageRowTop + kRowPitch + 2, 52, 14}),
        PushButton(KVTaskEditPane::kDepth, "4000m", {56, kFrontageRowTop + kRowPitch, 64, 16}),
        Label(KVTaskEditPane::kFacingLabel, "Facing:", {2, kFacingRowTop + 2, 52, 14}),
        Placeholder(KVTaskEditPane::kFacing, {56, kFacingRowTop, 35, 35}),
        CheckBox(KVTaskEditPane::kAutoFacing, "Auto", {96, kFacingRowTop, 60, 14}),
        CheckBox(KVTaskEditPane::kDirectSupportOnly, "Arty Direct Support Only",
                 {2, kFacingRowTop + 2 * kRowPitch, 180, 14}),
    };
    AddBandRow(items, KVTaskEditPane::kLossButtons, "L", kLossRowTop);
    AddBandRow(items, KVTaskEditPane::kAggressionButtons, "A", kLossRowTop + kRowPitch);
    return items;
}

bool IsTimedTask(int32_t taskType) {
    return taskType == kTaskBombard || taskType == kTaskFire;
}

int32_t FixedAngle(double radians) {
    return int32_t(std::lround(radians * 4096.0));
}

} // namespace

void KVTaskEditPane::RegisterTemplate() {
    KVPaneTemplate::Register(kDialogId, TaskEditItems());
}

void KVTaskEditPane::Create(KVDataSummaryControl* control) {
    KVDataSummaryPane::Create(control);
    RegisterTemplate();
    WGControlReplacement::LoadControlsFromResource(kDialogId, this, nullptr);
    if (WGControl* placeholder = GetControl(kTimingPlaceholder)) {
        m_duration = new KVTaskDurationControl;
        m_duration->Create(placeholder->GetControlRect(), this);
        placeholder->Destroy();
    }
    if (WGControl* placeholder = GetControl(kFormationRow)) {
        m_formationButtons = KVFormationButtonControl::CreateRow(placeholder->GetControlPosition(), this);
        placeholder->Destroy();
    }
    RecordLayout();
    ResizeToFit();
}

bool KVTaskEditPane::CreateReplacementControl(UINT controlId, WGControl** result) {
    switch (controlId) {
    case kFrontage:
        *result = m_frontage = new KVFrontageDepthControl;
        return true;
    case kDepth:
        *result = m_depth = new KVFrontageDepthControl;
        return true;
    case kFacing:
        *result = m_facing = new KVAngleControl;
        return true;
    default:
        return false;
    }
}

void KVTaskEditPane::RecordLayout() {
    WGControl* assault = GetControl(kAssaultWhenReady);
    WGControl* autoFacing = GetControl(kAutoFacing);
    WGControl* firstMove = GetControl(kMoveModeButtons[1]);
    WGControl* firstLoss = GetControl(kFirstLossButton);
    if (!assault || !autoFacing || !firstMove || !firstLoss || !m_duration)
        return;
    DWORD position = GetFrontPosition();
    while (WGControl* child = GetNextControl(position)) {
        if (child->GetControlRect().top >= assault->GetControlRect().bottom)
            m_belowAssault.push_back(child);
        if (child->GetControlRect().top >= autoFacing->GetControlRect().bottom)
            m_belowAutoFacing.push_back(child);
    }
    for (UINT id : {kFrontage, kFrontageLabel, kDepthLabel, kDepth, kAutoFrontageDepth, kFacingLabel, kFacing,
                    kAutoFacing})
        if (WGControl* control = GetControl(id))
            m_frontageBlock.push_back(control);
    const int moveTop = firstMove->GetControlRect().top;
    m_timingRowHiddenOffset = m_duration->GetControlRect().top - moveTop;
    m_durationRowShownOffset = assault->GetControlRect().top - moveTop;
    m_frontageBlockHiddenOffset = firstLoss->GetControlRect().top - autoFacing->GetControlRect().top;
}

bool KVTaskEditPane::ShowIfApplicable() {
    if (!ToolSelections::Instance().HasSelection(12))
        return false;
    GameAnimTask* task = KVSelectedTask::Get();
    if (task == nullptr)
        return false;
    Fill(task->GetData());
    return true;
}

void KVTaskEditPane::Fill(GameAnimTaskData& data) {
    if (WGControl* type = GetControl(kTaskTypeText))
        type->SetControlText(kTaskTypeNames[data.taskType]);
    if (WGControl* formation = GetControl(kFormationText))
        formation->SetControlText(kFormationTypeNames[data.formationType]);
    SelectFormationButton(data.formationType);
    FillLayout(data);
    SelectButtonOfValue(*this, kMoveModeButtons, data.moveMode);
    SelectButtonOfValue(*this, kRouteTypeButtons, data.routeType);
    SelectButtonOfValue(*this, kRateOfFireButtons, data.rateOfFire);
    SelectButtonOfValue(*this, kAggressionButtons, kTaskAggressionBands.FindBand(data.aggression));
    SelectButtonOfValue(*this, kLossButtons, kTaskLossesBands.FindBand(data.lossTolerance));
    FillFrontageDepthFacing(data);
    InvalidateAll();
}

void KVTaskEditPane::SelectFormationButton(int32_t formation) {
    for (KVFormationButtonControl* button : m_formationButtons)
        button->Select(button->GetFormationType() == formation);
}

void KVTaskEditPane::FillLayout(GameAnimTaskData& data) {
    WGControl* label = GetControl(kTimingLabel);
    WGControl* assault = GetControl(kAssaultWhenReady);
    if (!label || !assault || !m_duration)
        return;
    assault->Show(false);
    const bool timed = IsTimedTask(data.taskType);
    label->Show(timed);
    m_duration->Show(timed);
    ShowControls(m_frontageBlock, !timed);
    if (!timed) {
        MoveControls(m_belowAssault, m_timingRowHiddenOffset, m_belowAssaultApplied);
        MoveControls(m_belowAutoFacing, 0, m_belowAutoFacingApplied);
        return;
    }
    label->SetControlText("Duration:");
    const int32_t minutes = data.endTime.GetMinutes() + 1 - DurationStart(data).GetMinutes();
    m_duration->SetDuration(KSDuration(std::max(minutes, 0)));
    MoveControls(m_belowAssault, m_durationRowShownOffset, m_belowAssaultApplied);
    MoveControls(m_belowAutoFacing, m_frontageBlockHiddenOffset, m_belowAutoFacingApplied);
}

void KVTaskEditPane::FillFrontageDepthFacing(GameAnimTaskData& data) {
    const auto fillStepper = [](KVFrontageDepthControl* stepper, int32_t metres) {
        if (stepper == nullptr)
            return;
        stepper->SetValue(metres == 0 ? 300 : metres);
        stepper->SetAuto(metres == 0);
    };
    fillStepper(m_frontage, data.frontage);
    fillStepper(m_depth, data.depth);
    if (WGCheckBoxControl* automatic = CheckBox(kAutoFrontageDepth))
        automatic->SetChecked(data.frontage == 0);
    if (WGCheckBoxControl* automatic = CheckBox(kAutoFacing))
        automatic->SetChecked(data.autoFacing);
    if (m_facing != nullptr) {
        m_facing->SetAngle(data.facing / 4096.0);
        m_facing->SetAutomatic(data.autoFacing);
    }
    if (WGCheckBoxControl* directSupport = CheckBox(kDirectSupportOnly))
        directSupport->SetChecked(data.artyDirectSupportOnly);
}

void KVTaskEditPane::MoveControls(const std::vector<WGControl*>& controls, int offset, int& applied) {
    const int change = offset - applied;
    applied = offset;
    if (change == 0)
        return;
    for (WGControl* control : controls)
        control->SetControlPosition(control->GetControlPosition() + CSize(0, change));
}

void KVTaskEditPane::ShowControls(const std::vector<WGControl*>& controls, bool show) {
    for (WGControl* control : controls)
        control->Show(show);
}

WGCheckBoxControl* KVTaskEditPane::CheckBox(UINT id) {
    return dynamic_cast<WGCheckBoxControl*>(GetControl(id));
}

KSDateTime KVTaskEditPane::DurationStart(const GameAnimTaskData& data) {
    const ScenScenario* scenario = ScenScenario::Get();
    if (scenario == nullptr || scenario->GetCurrentTime().GetMinutes() < data.startTime.GetMinutes())
        return data.startTime;
    return scenario->GetCurrentTime();
}

GameAnimTaskData* KVTaskEditPane::EditedData() const {
    if (!ToolSelections::Instance().HasSelection(12))
        return nullptr;
    GameAnimTask* task = KVSelectedTask::Get();
    return task != nullptr ? &task->GetData() : nullptr;
}

void KVTaskEditPane::ReceiveNotification(int code, WGControl* sender) {
    GameAnimTaskData* data = sender != nullptr ? EditedData() : nullptr;
    if (data != nullptr && TakeChange(code, sender, *data))
        data->ApplyToTask();
    KVDataSummaryPane::ReceiveNotification(code, sender);
}

bool KVTaskEditPane::TakeChange(int code, WGControl* sender, GameAnimTaskData& data) {
    const UINT id = sender->GetControlID();
    if (code == kWGNotify_RadioButtonSelected)
        return TakeRadioChoice(id, sender, data);
    if (code == kWGNotify_CheckBoxToggled)
        return TakeCheckBox(id, data);
    if (code == KVFrontageDepthControl::kNotifyFrontageDepthChanged && (id == kFrontage || id == kDepth)) {
        if (WGCheckBoxControl* automatic = CheckBox(kAutoFrontageDepth))
            automatic->SetChecked(false);
        StoreFrontageDepth(data);
        return true;
    }
    if (code == KVAngleControl::kNotifyAngleChanged && sender == m_facing) {
        if (WGCheckBoxControl* automatic = CheckBox(kAutoFacing))
            automatic->SetChecked(false);
        data.SetAutoFacing(false);
        data.SetFacing(FixedAngle(m_facing->GetAngle()));
        return true;
    }
    if (code == KVTaskTimingControl::kNotifyTimingChanged && sender == m_duration) {
        data.SetEndTime(DurationStart(data) + m_duration->GetDuration() - kOneMinute);
        return true;
    }
    return false;
}

bool KVTaskEditPane::TakeRadioChoice(UINT id, WGControl* sender, GameAnimTaskData& data) {
    if (auto* formation = dynamic_cast<KVFormationButtonControl*>(sender)) {
        if (WGControl* text = GetControl(kFormationText))
            text->SetControlText(kFormationTypeNames[formation->GetFormationType()]);
        data.formationType = formation->GetFormationType();
        return true;
    }
    if (const int mode = ValueOfButton(kMoveModeButtons, id); mode >= 0)
        data.SetMoveMode(mode);
    else if (const int route = ValueOfButton(kRouteTypeButtons, id); route >= 0)
        data.SetRouteType(route);
    else if (const int rate = ValueOfButton(kRateOfFireButtons, id); rate >= 0)
        data.rateOfFire = rate;
    else if (const int loss = ValueOfButton(kLossButtons, id); loss >= 0)
        data.SetLossTolerance(kTaskLossesBands.GetMidValue(loss));
    else if (const int aggression = ValueOfButton(kAggressionButtons, id); aggression >= 0)
        data.SetAggression(kTaskAggressionBands.GetMidValue(aggression));
    else
        return false;
    return true;
}

bool KVTaskEditPane::TakeCheckBox(UINT id, GameAnimTaskData& data) {
    WGCheckBoxControl* box = CheckBox(id);
    if (box == nullptr)
        return false;
    switch (id) {
    case kAutoFrontageDepth:
        for (KVFrontageDepthControl* stepper : {m_frontage, m_depth})
            if (stepper != nullptr)
                stepper->SetAuto(box->IsChecked());
        StoreFrontageDepth(data);
        return true;
    case kAutoFacing:
        if (m_facing != nullptr) {
            m_facing->SetAutomatic(box->IsChecked());
            if (!box->IsChecked())
                data.SetFacing(FixedAngle(m_facing->GetAngle()));
        }
        data.SetAutoFacing(box->IsChecked());
        return true;
    case kDirectSupportOnly:
        data.SetArtyDirectSupportOnly(box->IsChecked());
        return true;
    default:
        return false;
    }
}

void KVTaskEditPane::StoreFrontageDepth(GameAnimTaskData& data) {
    const auto metres = [](const KVFrontageDepthControl* stepper) {
        return stepper == nullptr || stepper->IsAuto() ? 0 : stepper->GetValue();
    };
    data.SetFrontage(metres(m_frontage));
    data.SetDepth(metres(m_depth));
}
