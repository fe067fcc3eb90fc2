#pragma once

// The dialog templates of the side bar's data panes, registered in code as resources of the
// program. They give the controls' ids, texts and places in dialog units; the panes convert them
// into drawn controls. All fit the pane's width of 196 pixels.

#include "platform/base/CRect.h"
#include "platform/window/UserTypes.h"

#include <string>

class WGContainerControl;
class WGControl;

namespace KVPaneTemplates {

inline constexpr UINT kForceStatus = 125;
inline constexpr UINT kForceEquipment = 127;
inline constexpr UINT kObjectives = 132;
inline constexpr UINT kObjectiveData = 134;
inline constexpr UINT kEnemyKills = 135;
inline constexpr UINT kForceInfo = 139;
inline constexpr UINT kReinforcements = 140;
inline constexpr UINT kSummaryHead = 141;
inline constexpr UINT kCommander = 142;
inline constexpr UINT kReinforcementData = 144;

// Where the content of a tab of the summary pane lies in its page, in its template's dialog units.
inline constexpr RECT kTabContentUnits{4, 4, 125, 125};

// Once is enough; a second call replaces the templates by the same.
void Register();

// The rectangle in dialog units of the template, in pixels; unchanged when the template is missing.
CRect DialogUnitsToPixels(UINT dialogId, CRect units);

// The control's text, when there is a control.
void SetText(WGControl* control, const std::string& text);

// Takes the place holder of the id out of the parent; where its top-left corner was, (0, 0) without it.
CPoint RemovePlaceHolder(WGContainerControl* parent, UINT placeHolderId);
// Makes the pane a hidden child of the parent at the corner, fills it from the dialog and sizes it
// to its content.
void CreatePane(WGContainerControl* pane, WGContainerControl* parent, CPoint corner, UINT dialogId);

} // namespace KVPaneTemplates
