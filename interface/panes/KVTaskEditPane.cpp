/*
 * Shows the player's own selected order and writes changes made in the pane back to it. Create
 * loads the dialog, swaps the placeholders for special controls and records how far rows must
 * move. ShowIfApplicable then fills the controls from the task's data and closes the gaps left by
 * hidden rows. In the other direction ReceiveNotification passes a control's change to TakeChange,
 * which stores it in the data, and then has the data applied to the task. The tables of button ids
 * serve both ways, the place of an id in its table being the value stored.
 */
#include "interface/panes/KVTaskEditPane.h"

#include "ai/planning/FormationType.h"
#include "interface/ToolModelLock.h"
#include "interface/panes/KVAngleControl.h"
#include "interface/panes/KVFormationButtonControl.h"
#include "interface/panes/KVFrontageDepthControl.h"
#include "interface/panes/KVSelectedTask.h"
#include "interface/panes/KVTaskDurationControl.h"
#include "interface/panes/KVTaskPaneTemplates.h"
#include "interface/sidebar/KVSideBar.h"
#include "mapview/GameAnimTask.h"
#include "platform/framework/CDC.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenBandTables.h"
#include "scenario/forces/TaskType.h"
#include "wgui/controls/WGCheckBoxControl.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/controls/WGRadioButtonControl.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The value of the button in a table of buttons by value; -1 for a button not in it.
template <size_t N>
int ValueOfButton(const std::array<UINT, N>& buttons, UINT id) {
    // The position found is the value itself: the third id in a table stands for 2. The -1 lets
    // TakeRadioChoice go on to the next table.
    const auto found = std::find(buttons.begin(), buttons.end(), id);
    return found != buttons.end() ? int(found - buttons.begin()) : -1;
}

// Selects the button of the value; a value outside the table selects none.
template <size_t N>
void SelectButtonOfValue(WGContainerControl& pane, const std::array<UINT, N>& buttons, int32_t value) {
    // The buttons that do not match are cleared as well, so nothing from the task shown before
    // stays selected.
    for (size_t index = 0; index < N; ++index)
        if (auto* radio = dynamic_cast<WGRadioButtonControl*>(pane.GetControl(buttons[index])))
            radio->Select(int32_t(index) == value);
}

// The layout in dialog units: a label column, then the buttons in rows 11 units apart: the timing
// row, the hidden assault box, the radio rows from the movement mode, then frontage, depth and
// facing, and the direct-support box last. The facing row lies 48 units (78 pixels, whole in both)
// below the losses row, and the direct-support box as far below the facing row as the frontage row
// below the losses row, so that hiding the frontage block closes its gap to the pixel.
constexpr short kEditRowStep = 11;
// Worked through, the rows start at 36 for timing, 47 for assault, 58 for movement, 102 for
// losses, 124 for frontage, 150 for facing and 172 for direct support. RecordLayout measures its
// offsets from the controls placed here, so a row moved here moves them too.
constexpr short kEditButtonLeft = 26;
constexpr short kEditTimingRowTop = 36;
constexpr short kEditAssaultRowTop = kEditTimingRowTop + kEditRowStep;
constexpr short kEditMoveRowTop = kEditAssaultRowTop + kEditRowStep;
constexpr short kEditLossRowTop = kEditMoveRowTop + 4 * kEditRowStep;
constexpr short kEditFrontageRowTop = kEditLossRowTop + 2 * kEditRowStep;
constexpr short kEditFacingRowTop = kEditLossRowTop + 48;
constexpr short kEditDirectSupportTop = kEditFacingRowTop + (kEditFrontageRowTop - kEditLossRowTop);

// A row of radio buttons of one group, each the width of the row's share, with its label.
void AddEditRadioRow(std::vector<platform::DialogItemTemplate>& items, const char* label, short top,
                     std::initializer_list<std::pair<WORD, const char*>> buttons) {
    using namespace KVTaskPaneTemplates;
    if (label != nullptr)
        items.push_back(Label(WORD(-1), label, {1, short(top + 1), 24, 9}));
    const short count = short(buttons.size());
    // The buttons share the width from 26 to 130 with one unit between neighbours: two get 51
    // units each, three get 34 and five get 20. The division rounds down, so a row may end short
    // of 130 but does not pass it.
    const short width = short((130 - kEditButtonLeft - (count - 1)) / count);
    short x = kEditButtonLeft;
    for (const auto& [id, text] : buttons) {
        items.push_back(Radio(id, text, {x, top, width, 10}));
        x = short(x + width + 1);
    }
}

std::vector<platform::DialogItemTemplate> TaskEditItems() {
    using namespace KVTaskPaneTemplates;
    // The timing and formation placeholders only mark a place and are swapped in Create. The
    // frontage, depth and facing items are replaced during loading by CreateReplacementControl, so
    // their captions here do not matter to the finished pane.
    std::vector<platform::DialogItemTemplate> items = {
        Label(KVTaskEditPane::kTaskTypeText, "", {1, 1, 128, 9}),
        Label(WORD(-1), "Formation", {1, 11, 33, 9}),
        Label(KVTaskEditPane::kFormationText, "", {40, 11, 89, 9}),
        Placeholder(KVTaskEditPane::kFormationRow, {2, 21, 127, 12}),
        Label(KVTaskEditPane::kTimingLabel, "Start", {1, kEditTimingRowTop + 1, 35, 9}),
        Placeholder(KVTaskEditPane::kTimingPlaceholder, {37, kEditTimingRowTop, 91, 10}),
        CheckBox(KVTaskEditPane::kAssaultWhenReady, "Assault When Ready", {1, kEditAssaultRowTop, 100, 9}),
        Label(KVTaskEditPane::kFrontageLabel, "Frontage", {1, kEditFrontageRowTop + 1, 35, 9}),
        PushButton(KVTaskEditPane::kFrontage, "4000m", {37, kEditFrontageRowTop, 43, 10}),
        CheckBox(KVTaskEditPane::kAutoFrontageDepth, "Auto", {84, kEditFrontageRowTop + 6, 40, 9}),
        Label(KVTaskEditPane::kDepthLabel, "Depth", {1, kEditFrontageRowTop + kEditRowStep + 1, 35, 9}),
        PushButton(KVTaskEditPane::kDepth, "4000m", {37, kEditFrontageRowTop + kEditRowStep, 43, 10}),
        Label(KVTaskEditPane::kFacingLabel, "Facing:", {1, kEditFacingRowTop + 1, 35, 9}),
        Placeholder(KVTaskEditPane::kFacing, {37, kEditFacingRowTop, 23, 22}),
        CheckBox(KVTaskEditPane::kAutoFacing, "Auto", {64, kEditFacingRowTop, 40, 9}),
        CheckBox(KVTaskEditPane::kDirectSupportOnly, "Arty Direct Support Only",
                 {1, kEditDirectSupportTop, 120, 9}),
    };
    // Where a button stands in its row does not decide what it stores; the tables of button ids
    // do. A button can move here without changing its meaning, but a new one also needs a place in
    // its table.
    AddEditRadioRow(items, "Move", kEditMoveRowTop, {{1045, "M:Normal"}, {1046, "M:Fastest"}});
    AddEditRadioRow(items, "Route", kEditMoveRowTop + kEditRowStep,
                    {{1050, "R:Unspecified"}, {1051, "R:Quickest"}, {1053, "R:Covered"}});
    AddEditRadioRow(items, nullptr, kEditMoveRowTop + 2 * kEditRowStep,
                    {{1052, "R:Avoidance"}, {1054, "R:Shortest"}, {1055, "R:Safest"}});
    AddEditRadioRow(items, "ROF", kEditMoveRowTop + 3 * kEditRowStep,
                    {{1061, "F:Slow"}, {1062, "F:Normal"}, {1063, "F:Rapid"}});
    // Weakest to strongest from the left.
    AddEditRadioRow(items, "Losses", kEditLossRowTop,
                    {{1064, "L:Min"}, {1065, "L:Low"}, {1068, "L:Med"}, {1066, "L:High"}, {1067, "L:Max"}});
    AddEditRadioRow(items, "Aggro", kEditLossRowTop + kEditRowStep,
                    {{1079, "A:Min"}, {1080, "A:Low"}, {1083, "A:Med"}, {1081, "A:High"}, {1082, "A:Max"}});
    return items;
}

// The two rows of route buttons, left to right, sharing their columns: the two longest captions
// share the first, so that the row's width holds all three columns.
constexpr std::array<std::array<UINT, 3>, 2> kRouteRows = {{{1050, 1051, 1053}, {1052, 1054, 1055}}};
// Pixels either side of a caption inside its button: the frame's and a blank one.
constexpr int kRouteCaptionMargin = 2;

// These tasks show a duration and hide the frontage, depth and facing controls; the others do the
// reverse.
bool IsTimedEditTask(int32_t taskType) {
    return taskType == kTaskBombard || taskType == kTaskFire;
}

int32_t FacingToFixed(double radians) {
    return int32_t(std::lround(radians * 4096.0));
}

} // namespace

void KVTaskEditPane::Create(KVDataSummaryControl* control) {
    KVDataSummaryPane::Create(control);
    KVTaskPaneTemplates::Load(kDialogId, TaskEditItems(), this);
    if (WGControl* placeholder = GetControl(kTimingPlaceholder)) {
        m_duration = new KVTaskDurationControl;
        // The placeholder gives its rectangle to the new control and is destroyed only after that.
        m_duration->Create(placeholder->GetControlRect(), this);
        placeholder->Destroy();
    }
    if (WGControl* placeholder = GetControl(kFormationRow)) {
        m_formationButtons = KVFormationButtonControl::CreateRow(placeholder->GetControlPosition(), this);
        placeholder->Destroy();
    }
    FitRouteColumns();
    // Has to follow the creation of the duration control, without which it records nothing, and
    // precede the first Fill, which starts to move the rows.
    RecordLayout();
    ResizeToFit();
}

// Equal thirds of the row would cut "Unspecified" and "Avoidance" at both ends: each column is as
// wide as its longer caption needs in the side bar's font, and what the row has to spare is shared
// out evenly. Where the captions cannot fit at all the equal thirds stay.
void KVTaskEditPane::FitRouteColumns() {
    // The six buttons are collected first, so that a missing one leaves the row untouched instead
    // of half arranged.
    std::array<std::array<WGControl*, 3>, 2> buttons{};
    for (size_t row = 0; row < kRouteRows.size(); ++row)
        for (size_t column = 0; column < 3; ++column)
            if (!(buttons[row][column] = GetControl(kRouteRows[row][column])))
                return;
    CFont font;
    KVSideBar::CreateSideBarFont(font);
    CDC dc;
    // A memory device context matching the screen is enough to measure text; nothing is drawn in
    // it.
    dc.CreateCompatibleDC(nullptr);
    CFont* previous = dc.SelectObject(&font);
    std::array<int, 3> widths{};
    for (const auto& row : buttons)
        for (size_t column = 0; column < 3; ++column) {
            const CString& caption = row[column]->GetControlText();
            // A column needs the wider of its two captions plus 2 pixels on either side: captions
            // of 60 and 71 pixels make it 75.
            widths[column] = std::max(widths[column], int(dc.GetTextExtent(caption, caption.GetLength()).cx) +
                                                          2 * kRouteCaptionMargin);
        }
    // The font must be out of the device context before either of them is destroyed at the end of
    // the method.
    dc.SelectObject(previous);
    const CRect first = buttons[0][0]->GetControlRect();
    const int gap = buttons[0][1]->GetControlRect().left - first.right;
    // What remains of the row after its two gaps and the three needed widths. A row of 200 with
    // gaps of 2 and widths of 75, 60 and 50 has 11 to spare.
    const int spare = buttons[0][2]->GetControlRect().right - first.left - 2 * gap -
                      std::accumulate(widths.begin(), widths.end(), 0);
    if (spare < 0)
        return;
    for (int& width : widths)
        width += spare / 3;
    // The last column takes the remainder so that the row keeps its right edge. With 11 to spare
    // the widths 75, 60 and 50 become 78, 63 and 55, which with two gaps of 2 make 200 again.
    widths[2] += spare % 3;
    for (const auto& row : buttons) {
        int left = first.left;
        for (size_t column = 0; column < 3; ++column) {
            // Only the left and right edges change; the tops stay as loaded, and RecordLayout
            // measures those.
            CRect place = row[column]->GetControlRect();
            place.left = left;
            place.right = left + widths[column];
            row[column]->SetControlRect(place);
            left = place.right + gap;
        }
    }
}

// Each special control is kept under its own type as well, because filling and reading it needs
// more than a plain control offers. False leaves the template's control in place.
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
        // The two groups overlap: the direct-support box lies below both the assault box and the
        // facing row, so it is in both and moves by the sum of their offsets.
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
    // Both offsets are negative and move the rows from the movement mode down upwards. In dialog
    // units the first is 36 - 58 = -22, onto the timing row, and the second 47 - 58 = -11, onto
    // the assault row.
    m_timingRowHiddenOffset = m_duration->GetControlRect().top - moveTop;
    m_durationRowShownOffset = assault->GetControlRect().top - moveTop;
    // In dialog units 102 - 150 = -48, which takes the direct-support box from 172 to 124, where
    // the frontage row was.
    m_frontageBlockHiddenOffset = firstLoss->GetControlRect().top - autoFacing->GetControlRect().top;
}

bool KVTaskEditPane::ShowIfApplicable() {
    // Without an own order selected nothing is filled, and the false returned says that the pane
    // does not apply.
    GameAnimTaskData* data = EditedData();
    if (data != nullptr)
        Fill(*data);
    return data != nullptr;
}

void KVTaskEditPane::Fill(GameAnimTaskData& data) {
    // The task type and the formation index their name tables directly, so both must lie within
    // them.
    if (WGControl* type = GetControl(kTaskTypeText))
        type->SetControlText(kTaskTypeNames[data.taskType]);
    if (WGControl* formation = GetControl(kFormationText))
        formation->SetControlText(kFormationTypeNames[data.formationType]);
    SelectFormationButton(data.formationType);
    FillLayout(data);
    SelectButtonOfValue(*this, kMoveModeButtons, data.moveMode);
    SelectButtonOfValue(*this, kRouteTypeButtons, data.routeType);
    SelectButtonOfValue(*this, kRateOfFireButtons, data.rateOfFire);
    // Aggression and loss tolerance are finer values than the buttons can show, so the button of
    // the band that holds the value is selected.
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
    // The assault box is hidden for timed and untimed tasks alike, which is why its row can be
    // given to the rows below it.
    assault->Show(false);
    const bool timed = IsTimedEditTask(data.taskType);
    label->Show(timed);
    m_duration->Show(timed);
    ShowControls(m_frontageBlock, !timed);
    if (!timed) {
        // Without a duration the rows move up over both the timing and the assault row. The offset
        // 0 takes back the shift a timed task may have left on the controls below the facing row.
        MoveControls(m_belowAssault, m_timingRowHiddenOffset, m_belowAssaultApplied);
        MoveControls(m_belowAutoFacing, 0, m_belowAutoFacingApplied);
        return;
    }
    label->SetControlText("Duration:");
    // The end time is the last minute of the task, hence the 1: from 600 to 659 is 60 minutes. A
    // task whose end has passed would come out negative and shows 0.
    const int32_t minutes = data.endTime.GetMinutes() + 1 - DurationStart(data).GetMinutes();
    m_duration->SetDuration(KSDuration(std::max(minutes, 0)));
    MoveControls(m_belowAssault, m_durationRowShownOffset, m_belowAssaultApplied);
    MoveControls(m_belowAutoFacing, m_frontageBlockHiddenOffset, m_belowAutoFacingApplied);
}

void KVTaskEditPane::FillFrontageDepthFacing(GameAnimTaskData& data) {
    const auto fillStepper = [](KVFrontageDepthControl* stepper, int32_t metres) {
        if (stepper == nullptr)
            return;
        // Zero metres stands for automatic. The stepper then gets 300 as its number, with the
        // automatic state set separately.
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
    // The offset counts from the loaded layout, and applied holds the part already in force. Going
    // from -35 to -18 moves the controls by 17, and filling the pane again with the same kind of
    // task moves nothing.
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
    // The later of the task's start and the current time, so a task under way shows what is left
    // of it. With a start at 600, an end at 659 and the time at 630, the duration is 30 minutes.
    if (scenario == nullptr || scenario->GetCurrentTime().GetMinutes() < data.startTime.GetMinutes())
        return data.startTime;
    return scenario->GetCurrentTime();
}

GameAnimTaskData* KVTaskEditPane::EditedData() const {
    // Looked up afresh for each use and not kept, since the pointer leads into the data of a task
    // that depends on the current selection.
    GameAnimTask* task = KVSelectedTask::OfOwnOrder();
    return task != nullptr ? &task->GetData() : nullptr;
}

void KVTaskEditPane::ReceiveNotification(int code, WGControl* sender) {
    if (GameAnimTaskData* data = sender != nullptr ? EditedData() : nullptr) {
        // The game runs on meanwhile: the duration's start reads the game's time.
        ToolModelLock lock;
        // The data is applied to the task only when the control's change was taken. The base class
        // gets the notification either way.
        if (TakeChange(code, sender, *data))
            data->ApplyToTask();
    }
    KVDataSummaryPane::ReceiveNotification(code, sender);
}

bool KVTaskEditPane::TakeChange(int code, WGControl* sender, GameAnimTaskData& data) {
    const UINT id = sender->GetControlID();
    if (code == kWGNotify_RadioButtonSelected)
        return TakeRadioChoice(id, sender, data);
    if (code == kWGNotify_CheckBoxToggled)
        return TakeCheckBox(id, data);
    if (code == KVFrontageDepthControl::kNotifyFrontageDepthChanged && (id == kFrontage || id == kDepth)) {
        // A length set by hand ends the automatic choice, so the box is cleared. Both lengths are
        // then stored, whichever stepper was changed.
        if (WGCheckBoxControl* automatic = CheckBox(kAutoFrontageDepth))
            automatic->SetChecked(false);
        StoreFrontageDepth(data);
        return true;
    }
    if (code == KVAngleControl::kNotifyAngleChanged && sender == m_facing) {
        if (WGCheckBoxControl* automatic = CheckBox(kAutoFacing))
            automatic->SetChecked(false);
        // Turning the control by hand switches the automatic facing off before the new angle is
        // stored.
        data.SetAutoFacing(false);
        data.SetFacing(FacingToFixed(m_facing->GetAngle()));
        return true;
    }
    if (code == KVTaskTimingControl::kNotifyTimingChanged && sender == m_duration) {
        // Reverses the sum in FillLayout: a start at 600 and 60 minutes give 659 as the last
        // minute. For a task under way the new length counts from the current time.
        data.SetEndTime(DurationStart(data) + m_duration->GetDuration() - kOneMinute);
        return true;
    }
    return false;
}

bool KVTaskEditPane::TakeRadioChoice(UINT id, WGControl* sender, GameAnimTaskData& data) {
    // Formation buttons are told by their type and carry their own value, so they need no table of
    // ids.
    if (auto* formation = dynamic_cast<KVFormationButtonControl*>(sender)) {
        if (WGControl* text = GetControl(kFormationText))
            text->SetControlText(kFormationTypeNames[formation->GetFormationType()]);
        data.formationType = formation->GetFormationType();
        return true;
    }
    // The first table that holds the id decides, so an id must not stand in two of them. For
    // losses and aggression a button stands for a band, and the band's middle value is stored.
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
        // The steppers must take the box's state first, because StoreFrontageDepth reads it from
        // them and not from the box.
        for (KVFrontageDepthControl* stepper : {m_frontage, m_depth})
            if (stepper != nullptr)
                stepper->SetAuto(box->IsChecked());
        StoreFrontageDepth(data);
        return true;
    case kAutoFacing:
        if (m_facing != nullptr) {
            m_facing->SetAutomatic(box->IsChecked());
            // Switching automatic facing off fixes the angle the control shows at that moment;
            // switching it on leaves the stored facing as it is.
            if (!box->IsChecked())
                data.SetFacing(FacingToFixed(m_facing->GetAngle()));
        }
        data.SetAutoFacing(box->IsChecked());
        return true;
    case kDirectSupportOnly:
        data.SetArtyDirectSupportOnly(box->IsChecked());
        return true;
    // A box not handled above, such as the hidden assault one, changes nothing and leads to no
    // update of the task.
    default:
        return false;
    }
}

void KVTaskEditPane::StoreFrontageDepth(GameAnimTaskData& data) {
    const auto metres = [](const KVFrontageDepthControl* stepper) {
        // Writes the same code that FillFrontageDepthFacing reads: 0 for automatic, else the
        // metres. A stepper that was not created counts as automatic too.
        return stepper == nullptr || stepper->IsAuto() ? 0 : stepper->GetValue();
    };
    data.SetFrontage(metres(m_frontage));
    data.SetDepth(metres(m_depth));
}
