/*
 * Lists the reinforcements still to come for one side, each with its arrival times and unit
 * symbol. SetSide rebuilds the rows from the side's current schedule, and RemovePast later drops
 * those whose time has gone by without a rebuild. Rows and list items are added and removed
 * together, so an item's index is also its row's index in selection and drawing. The replacer at
 * the end creates this control in place of the dialog control with the id kListId.
 */
#include "interface/panes/KVReinforcementListControl.h"

#include "platform/framework/CDC.h"

#include "game/GameTime.h"
#include "interface/ToolView.h"
#include "mapview/GameAnimForce.h"
#include "mapview/icons/Win32ForceIcons.h"
#include "platform/framework/CWnd.h"
#include "scenario/core/ScenReinforcement.h"
#include "scenario/core/ScenReinforcementSchedule.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenReinforcementEvent.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>

namespace {

// A group's fire values are shown against target kind 1 at 100 metres.
constexpr int32_t kReinforcementTargetKind = 1;
constexpr int32_t kReinforcementValueRange = 100;
// The times stand right of the unit symbol.
constexpr int kFromLeft = 38;
constexpr int kFromRight = 108;
// The second line is indented by 10 pixels against the first and has the same width of 70.
constexpr int kUntilLeft = 48;
constexpr int kUntilRight = 118;
constexpr int kTimeLineHeight = 16;

// Whether the reinforcement is listed: it arrives, by an event before the scenario's end.
bool IsReinforcementComing(const ScenReinforcement& reinforcement, const KSDateTime& end) {
    // An event exactly at the end time does not count. The null check also covers
    // ReinforcementRow, which uses the event without one.
    const ScenReinforcementEvent* event = reinforcement.GetEvent();
    return reinforcement.GetKind() != ScenReinforcement::kKindNoArrival && event != nullptr &&
           event->GetTime() < end;
}

// Takes only reinforcements that have passed IsReinforcementComing, as it relies on their event.
KVReinforcementListControl::Row ReinforcementRow(const ScenReinforcement& reinforcement) {
    KVReinforcementListControl::Row row;
    const ScenRealForce* force = reinforcement.GetForce();
    // A row without a force is still listed; it is drawn without a symbol.
    row.force = force != nullptr ? force->GetAnimationObject() : nullptr;
    row.arrivalFrom = reinforcement.GetArrivalFrom();
    row.arrivalUntil = reinforcement.GetArrivalUntil();
    row.due = reinforcement.GetEvent()->GetTime();
    row.location = reinforcement.GetArrivalLocation();
    ScenForceGroup* group = reinforcement.GetEvent()->GetGroup();
    // Without a group or its values the strength figures are left as the new row has them.
    if (const ForceGroupValues* values = group != nullptr ? group->GetValues() : nullptr) {
        row.personnel = values->personnel;
        row.afvs = values->afvHeld;
        row.guns = values->gunHeld;
        row.antiPersonnel = values->GetRangeValueA(kReinforcementTargetKind, kReinforcementValueRange);
        row.antiArmour = values->GetRangeValueB(kReinforcementTargetKind, kReinforcementValueRange);
        row.bombardment = values->bombardment;
    }
    return row;
}

Win32ForceIcons::SymbolOptions ReinforcementSymbolOptions() {
    Win32ForceIcons::SymbolOptions options;
    // Asked again for each symbol drawn, so a change of the view's options shows at the next
    // repaint.
    if (const ToolView* view = ToolView::GetMain())
        options.symbols = view->GetSymbolOptions();
    return options;
}

} // namespace

void KVReinforcementListControl::SetSide(ScenSide* side) {
    // Setting the same side again keeps the rows and does not read its schedule anew.
    if (side == m_side)
        return;
    m_side = side;
    BuildRows();
}

void KVReinforcementListControl::BuildRows() {
    // Cleared before the checks below, so a missing side, schedule or scenario leaves an empty
    // list and not the rows of the side before.
    m_rows.clear();
    DeleteAllItems();
    const ScenReinforcementSchedule* schedule =
        m_side != nullptr ? m_side->GetCurrentReinforcementSchedule() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    if (schedule == nullptr || scenario == nullptr)
        return;
    // Borrowed from the schedule and used only until the rows are built.
    std::vector<const ScenReinforcement*> coming;
    for (const auto& entry : schedule->GetReinforcements())
        if (const ScenReinforcement* reinforcement = entry.Get();
            reinforcement != nullptr && IsReinforcementComing(*reinforcement, scenario->GetEndTime()))
            coming.push_back(reinforcement);
    // Earliest start first, then earliest end; reinforcements equal in both keep the order of the
    // schedule.
    std::stable_sort(coming.begin(), coming.end(),
                     [](const ScenReinforcement* a, const ScenReinforcement* b) {
                         if (a->GetArrivalFrom() != b->GetArrivalFrom())
                             return a->GetArrivalFrom() < b->GetArrivalFrom();
                         return a->GetArrivalUntil() < b->GetArrivalUntil();
                     });
    for (const ScenReinforcement* reinforcement : coming) {
        m_rows.push_back(ReinforcementRow(*reinforcement));
        // The text stays empty because DrawItemContent draws the row from m_rows; the item only
        // keeps the two counts equal.
        AddItem("");
    }
}

void KVReinforcementListControl::RemovePast() {
    const ScenScenario* scenario = ScenScenario::Get();
    if (scenario == nullptr)
        return;
    const KSDateTime now = scenario->GetCurrentTime();
    // Runs backwards because a removal moves the later rows down. If rows 1 and 2 are both past, a
    // forward loop would remove 1 and then step over the old 2. The event's time decides, and a
    // row due exactly now stays.
    for (int index = static_cast<int>(m_rows.size()) - 1; index >= 0; --index)
        if (m_rows[static_cast<size_t>(index)].due < now) {
            m_rows.erase(m_rows.begin() + index);
            DeleteItem(index);
        }
}

const KVReinforcementListControl::Row* KVReinforcementListControl::GetSelectedRow() const {
    const int index = GetSelectedItem();
    // Points into m_rows, so it must not be kept across SetSide or RemovePast.
    return index >= 0 && index < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<size_t>(index)]
                                                                 : nullptr;
}

int KVReinforcementListControl::GetItemHeight(CDC*, int) {
    return kItemHeight;
}

void KVReinforcementListControl::DrawItemContent(CDC* dc, CRect rect, int index) {
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return;
    const Row& row = m_rows[static_cast<size_t>(index)];
    // Undoes whatever drawing the symbol changes in the device context, so the next item starts
    // from the same state.
    const int saved = dc->SaveDC();
    CRect from(rect.left + kFromLeft, rect.top, rect.left + kFromRight, rect.top + kTimeLineHeight);
    dc->DrawText(FormatGameTime(row.arrivalFrom).c_str(), -1, &from, DT_SINGLELINE | DT_NOPREFIX);
    // Equal times mean a fixed arrival, for which one line is enough.
    if (row.arrivalUntil != row.arrivalFrom) {
        CRect until(rect.left + kUntilLeft, rect.top + kTimeLineHeight, rect.left + kUntilRight, rect.bottom);
        dc->DrawText(FormatGameTime(row.arrivalUntil).c_str(), -1, &until, DT_SINGLELINE | DT_NOPREFIX);
    }
    if (row.force != nullptr)
        Win32ForceIcons::Instance().DrawSymbol(dc, CPoint(rect.left, rect.top), row.force->GetData(),
                                               ReinforcementSymbolOptions());
    dc->RestoreDC(saved);
}

bool KVReinforcementControlReplacer::CreateReplacementControl(CWnd* win32Control, WGControl** result) {
    // For another id the result is left untouched. On success the new control is handed over
    // through it, and nothing here keeps or frees it.
    if (win32Control->GetDlgCtrlID() != kListId)
        return false;
    *result = new KVReinforcementListControl;
    return true;
}
