#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSColor.h"
#include "foundation/KSObserver.h"
#include "mapview/GameAnimObject.h"

#include <vector>

class GameAnimForce;
class GameAnimWayPointData;

// What the player has selected, drawn once more above everything else: the selected units with
// their lines of command or the threats against them, their footprints and their tasks, the
// selected way points and the objectives of the plan. The normal drawing leaves selected icons out.
class GameAnimSelections : public GameAnimObject, public KSObserver {
public:
    // Line colours, the wide line under the narrow one.
    struct LineColours {
        KSColor wide;
        KSColor narrow;
    };
    static const LineColours kSubordinateLine;
    static const LineColours kSuperiorLine;
    static const LineColours kAttachedLine;

    GameAnimSelections();

    void Refresh(GameAnimRefreshContext& context) override;
    void Step() override {}
    void MinuteDone() override {}
    // When a drag of selected units ends, their icons jump to their forces' new places.
    void ReceiveNotification(int32_t code, void* data) override;

    // From black at intensity 0 to red at 1.0.
    static KSColor ThreatColour(CKepFloat intensity);
    // The selected force icons on the map or waiting as reinforcements, in selection order.
    static std::vector<GameAnimForce*> SelectedIcons();

private:
    // The objective markers of the player's plan.
    static void DrawObjectives(GameAnimRefreshContext& context);
    void DrawUnits(GameAnimRefreshContext& context, const std::vector<GameAnimForce*>& icons);
    // The one selected unit with the enemies that threaten it.
    void DrawThreats(GameAnimRefreshContext& context, GameAnimForce& icon);
    // The one selected unit with its subordinates and its superior, each joined to it.
    void DrawLinesOfCommand(GameAnimRefreshContext& context, GameAnimForce& icon);
    static void DrawSelectedWayPoints(GameAnimRefreshContext& context);
    static void HighlightSegments(GameAnimRefreshContext& context, const GameAnimWayPointData& wayPoint);
    static void DrawCommandLine(GameAnimRefreshContext& context, const GameAnimForce& from,
                                const GameAnimForce& to, const LineColours& colours);
};
