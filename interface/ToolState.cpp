/*
 * Holds the map's current tool, switches between tools and gives them their default handling of
 * the right button and the keys. A temporary tool becomes current while the tool it displaced
 * waits in saved; releasing a key brings that one back, and a lasting switch drops it. A switch
 * calls ForEachErase on the views before the change, then redraws them and notifies the subject.
 * Since a tool's own handler may switch it away, a ToolDispatchScope has to be open around the
 * event to keep the replaced tool alive until it ends.
 */
#include "interface/ToolState.h"

#include "data/map/Map.h"
#include "foundation/KSSubject.h"
#include "game/GameDocument.h"
#include "interface/ToolAirStrike.h"
#include "interface/ToolFactory.h"
#include "interface/ToolModelLock.h"
#include "interface/ToolNotice.h"
#include "interface/ToolPalette.h"
#include "interface/ToolSelections.h"
#include "interface/ToolView.h"
#include "interface/ToolViewReports.h"
#include "platform/base/ReachRecorder.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace {
struct ToolGlobals {
    std::unique_ptr<ToolState> current;
    std::unique_ptr<ToolState> saved;
    // Tools switched away during a dispatch, deleted when it is over.
    std::vector<std::unique_ptr<ToolState>> retired;
    int32_t dispatchDepth = 0;
    KSSubject subject;
};

ToolGlobals& Tools() {
    static ToolGlobals globals;
    return globals;
}

constexpr int32_t kHighestSpeed = 4;
// What the unit symbols show for F1 to F10, in the order of the view tab's list.
constexpr std::array<int32_t, 10> kFunctionKeyLevels = {13, 0, 4, 7, 6, 5, 1, 2, 3, 14};

// Outside a dispatch the tool is deleted here, as the by-value parameter goes out of scope. During
// one it is kept, because it may be the tool whose handler is still running.
void RetireTool(std::unique_ptr<ToolState> tool) {
    if (tool && Tools().dispatchDepth > 0) {
        Tools().retired.push_back(std::move(tool));
    }
}

// Every tool the factory made becomes current through here or as a temporary tool.
void RecordMadeTool(const ToolState& made) {
    platform::ReachRecorder::Record(platform::ReachRecorder::Kind::Tool, made.GetToolId());
}

void ReplaceCurrentTool(ToolState* made) {
    RecordMadeTool(*made);
    // The exchange installs the new tool before the old one is retired, so code run by the old
    // tool's destructor already finds the new one as current.
    RetireTool(std::exchange(Tools().current, std::unique_ptr<ToolState>(made)));
}

void FinishToolSwitch() {
    ToolView::RedrawAll();
    ToolView::ForEachAfterSwitch();
    Tools().subject.Notify(ToolState::kToolChanged, nullptr);
}

// A null tool leaves the current one in place but still drops the saved one, so a temporary tool
// then becomes the lasting one. The views are redrawn and the subject notified in either case.
void SwitchTool(ToolState* made) {
    ToolView::ForEachErase();
    RetireTool(std::move(Tools().saved));
    if (made) {
        ReplaceCurrentTool(made);
    }
    FinishToolSwitch();
}

// Only the tools the keys and commands pick by id; the line of sight between units is never a
// temporary tool.
ToolState* CreateToolById(int32_t id, bool temporary) {
    ToolFactory* factory = ToolFactory::GetCurrent();
    if (factory == nullptr) {
        return nullptr;
    }
    switch (id) {
    case kToolArrow:
        return factory->CreateArrowTool();
    case kToolMag:
        return factory->CreateMagTool();
    case kToolAirStrike:
        return factory->CreateAirStrikeTool();
    case kToolLOS:
        return factory->CreateLOSTool();
    case kToolLOSArea:
        return factory->CreateLOSAreaTool();
    case kToolUnitToUnitLOS:
        return temporary ? nullptr : factory->CreateUnitToUnitLOSTool();
    default:
        return nullptr;
    }
}

void ChangeSpeedBy(int32_t step) {
    GameDocument* game = ToolModelLock::GetGame();
    if (game == nullptr) {
        return;
    }
    // A step out of range is ignored: at speed 4, one step up gives 5 and the speed stays at 4.
    const int32_t speed = game->GetGameSpeed() + step;
    if (speed >= 0 && speed <= kHighestSpeed) {
        game->SetGameSpeed(speed);
    }
}

// The task type whose letter the key is; -1 for none. The blank type never counts.
int32_t TaskTypeOfKey(int32_t key) {
    // The mask keeps the value within the range std::toupper accepts; 'm' and 'M' both look for
    // 'M'. The lowest matching task type wins.
    const int32_t letter = std::toupper(key & 0xFF);
    for (int32_t taskType = 0; taskType < 26; ++taskType) {
        if (TaskHotKey(taskType) == letter) {
            return taskType;
        }
    }
    return -1;
}

// The tool hot keys and the task letters. "T" and "L" switch the tool yet pass the key on.
bool HandleLetterKey(int32_t key) {
    if (key == ToolHotKey(kToolUnitToUnitLOS)) {
        ToolState::SetTool(kToolUnitToUnitLOS);
    }
    if (key == ToolHotKey(kToolLOS)) {
        ToolState::SetTool(kToolLOS);
    }
    if (key == ToolHotKey(kToolAirStrike)) {
        if (ToolAirStrike::HasAirSupportToCall()) {
            ToolState::SetTool(kToolAirStrike);
        } else {
            ToolNotice::Refuse(ToolAirStrike::kNoFlightText);
        }
        return true;
    }
    const int32_t taskType = TaskTypeOfKey(key);
    if (taskType < 0) {
        return false;
    }
    // A task letter that cannot be taken now says why, and still goes on to the view.
    if (const std::string refusal = ToolSelections::Instance().TaskRefusal(); !refusal.empty()) {
        ToolNotice::Refuse(refusal);
        return false;
    }
    ToolState::SetNewTaskTool(taskType);
    return true;
}
} // namespace

ToolDispatchScope::ToolDispatchScope() {
    ++Tools().dispatchDepth;
}

ToolDispatchScope::~ToolDispatchScope() {
    // Only the outermost scope deletes the tools: with two nested, the inner one lowers the depth
    // from 2 to 1 and leaves them.
    if (--Tools().dispatchDepth == 0) {
        // A retired tool's destructor may itself switch tools; take the list first.
        auto retired = std::move(Tools().retired);
        Tools().retired.clear();
    }
}

ToolState* ToolState::GetCurrent() {
    return Tools().current.get();
}

// While a temporary tool is current this gives the id of the tool waiting in saved, not of the one
// handling the events. It is 0 when there is no tool.
int32_t ToolState::GetActiveToolId() {
    const ToolState* active = Tools().saved ? Tools().saved.get() : Tools().current.get();
    return active ? active->GetToolId() : 0;
}

KSSubject& ToolState::GetSubject() {
    return Tools().subject;
}

bool ToolState::IsTemporary() const {
    return Tools().saved != nullptr && Tools().current.get() == this;
}

void ToolState::SetTool(int32_t id) {
    SwitchTool(CreateToolById(id, false));
}

// Scales the event's position by the zoom's power of two, so x = 100 at shift 2 becomes 400, then
// limits it to the map. Without a view the shift is 0; without a scenario map the point is not
// limited.
KSPoint<int32_t> ToolState::ClampedMapPoint(const ToolMouseEvent& event) {
    const int32_t shift = event.view != nullptr ? event.view->GetZoomShift() : 0;
    KSPoint<int32_t> point(event.x << shift, event.y << shift);
    const ScenScenario* scenario = ScenScenario::Get();
    if (const Map* map = scenario ? scenario->GetMap() : nullptr)
        map->ClampPoint(point);
    return point;
}

void ToolState::SetPathTool(int32_t kind, int32_t movementSetting) {
    ToolFactory* factory = ToolFactory::GetCurrent();
    const bool knownKind = kind >= 0 && kind <= 7;
    // An unknown kind, or a null from the factory, keeps the current tool.
    SwitchTool(factory && knownKind ? factory->CreatePathTool(kind, movementSetting) : nullptr);
}

void ToolState::SetNewTaskTool(int32_t taskType) {
    ToolFactory* factory = ToolFactory::GetCurrent();
    SwitchTool(factory ? factory->CreateNewTaskTool(taskType) : nullptr);
}

void ToolState::SetTemporaryTool(int32_t id) {
    ToolGlobals& tools = Tools();
    if (tools.current && tools.current->GetToolId() == id) {
        return;
    }
    ToolView::ForEachErase();
    if (ToolState* made = CreateToolById(id, true)) {
        // A second temporary tool replaces the first, and saved stays untouched: with A saved and
        // B current, C replaces B and A still comes back.
        if (tools.saved) {
            ReplaceCurrentTool(made);
        } else {
            RecordMadeTool(*made);
            tools.saved = std::exchange(tools.current, std::unique_ptr<ToolState>(made));
        }
    }
    FinishToolSwitch();
}

void ToolState::RestorePaletteTool() {
    const ToolPalette* palette = ToolPalette::GetCurrent();
    SetTool(palette ? palette->GetRememberedTool() : kToolArrow);
}

bool ToolState::RestoreSavedTool() {
    ToolGlobals& tools = Tools();
    if (!tools.saved) {
        return false;
    }
    ToolView::ForEachErase();
    // The release empties saved before the switch, so IsTemporary is false for the restored tool.
    ReplaceCurrentTool(tools.saved.release());
    FinishToolSwitch();
    return true;
}

// Deletes both tools directly, without RetireTool, so it must not be called from one of their
// handlers.
void ToolState::Shutdown() {
    ToolGlobals& tools = Tools();
    tools.saved.reset();
    tools.current.reset();
}

void ToolState::OnRightDragBegin(const ToolMouseEvent& event) {
    m_dragging = true;
    m_pressX = event.x;
    m_pressY = event.y;
}

void ToolState::OnRightDrag(const ToolMouseEvent& event) {
    int32_t originX = 0, originY = 0, minX = 0, minY = 0, maxX = 0, maxY = 0;
    event.view->GetScrollOrigin(originX, originY);
    event.view->GetScrollRange(minX, minY, maxX, maxY);
    // The map follows the pointer: with the origin at 100, the press at 50 and the pointer at 30,
    // x is 100 + 20 = 120, and ScrollBy gets the difference of 20. The clamp stops the scroll at
    // the edge of its range.
    const int32_t x = std::clamp(originX + (m_pressX - event.x), minX, maxX);
    const int32_t y = std::clamp(originY + (m_pressY - event.y), minY, maxY);
    event.view->ScrollBy(x - originX, y - originY);
}

void ToolState::OnRightDragEnd(const ToolMouseEvent&) {
    m_dragging = false;
}

void ToolState::OnRightClick(const ToolMouseEvent& event) {
    ToolView& view = *event.view;
    if (view.HitTestPopup({event.x, event.y})) {
        view.HidePopup();
    } else {
        const int32_t shift = view.GetZoomShift();
        view.CentreOn({event.x << shift, event.y << shift});
    }
}

// True means the key is used up, false lets it go on. Repeats are not handled, so holding Space
// toggles the pause once.
bool ToolState::OnKeyDown(const ToolKeyEvent& event) {
    if (event.repeat) {
        return false;
    }
    const int32_t key = event.key;
    if (key >= ToolKey::kF1 && key <= ToolKey::kF10) {
        // The codes from kF1 to kF10 must be consecutive: F1 takes index 0, level 13, and F10
        // index 9, level 14.
        event.view->SetLevel(kFunctionKeyLevels[static_cast<size_t>(key - ToolKey::kF1)]);
        event.view->Redraw();
        return true;
    }
    switch (key) {
    case ToolKey::kTab:
        SelectNextSeniorForce(event);
        return true;
    case ToolKey::kSpace:
        if (GameDocument* game = ToolModelLock::GetGame()) {
            game->TogglePause();
        }
        return true;
    case ToolKey::kComma:
        ChangeSpeedBy(-1);
        return true;
    case ToolKey::kFullStop:
        ChangeSpeedBy(1);
        return true;
    case ToolKey::kEscape:
        // A temporary tool ignores Escape both here and in OnKeyUp, so that key does not end it.
        if (!IsTemporary() && GetToolId() != kToolArrow) {
            SetTool(kToolArrow);
        }
        return true;
    case ToolKey::kF11:
    case ToolKey::kEnter:
        return true;
    case ToolKey::kF12:
        // The game window's: it opens the developer menu.
        return false;
    case ToolKey::kHome:
        event.view->GoToCurrentReport();
        return true;
    case ToolKey::kEnd:
        event.view->GoToLatestReport();
        return true;
    case ToolKey::kPageUp:
    case ToolKey::kPageDown: {
        ToolViewReports& reports = ToolViewReports::Instance();
        if (key == ToolKey::kPageUp ? reports.StepOlder() : reports.StepNewer()) {
            ToolView::RedrawAll();
        }
        return true;
    }
    case ToolKey::kLeft:
    case ToolKey::kRight:
    case ToolKey::kUp:
    case ToolKey::kDown:
        SelectNeighbourForce(event);
        return true;
    case ToolKey::kAlt:
        SetTemporaryTool(kToolMag);
        return true;
    default:
        return HandleLetterKey(key);
    }
}

bool ToolState::OnKeyUp(const ToolKeyEvent& event) {
    // Releasing any key but Escape ends the temporary tool, not just the Alt that began it. The
    // key goes on in either case.
    if (event.key != ToolKey::kEscape) {
        RestoreSavedTool();
    }
    return false;
}
