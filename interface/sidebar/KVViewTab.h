#pragma once

// The view tab of the side bar's tool palette: what the map shows (grid, units, lines of command,
// tasks, objectives, eliminated units) and what the unit symbols show. It acts on the display
// options of the current document's map view and follows every change of them, whoever made it.

#include "foundation/KSObserver.h"
#include "wgui/controls/WGContainerControl.h"

#include <array>
#include <cstdint>

class Win32MapView;

class KVViewTab : public WGContainerControl, public KSObserver {
public:
    static constexpr int kWidth = 182;
    static constexpr int kHeight = 96;
    static constexpr UINT kDialogId = 138;
    static constexpr UINT kGridBox = 1047;
    static constexpr UINT kUnitsBox = 1048;
    static constexpr UINT kLinesOfCommandBox = 1136;
    static constexpr UINT kTasksBox = 1049;
    static constexpr UINT kObjectivesBox = 1050;
    static constexpr UINT kEliminatedUnitsBox = 1145;
    static constexpr UINT kShowList = 5063;

    struct ShowItem {
        const char* text;
        int32_t level;
    };
    static constexpr std::array<ShowItem, 10> kShowItems = {{{"Combat Power", 13},
                                                             {"Strength", 0},
                                                             {"Rout Status", 4},
                                                             {"Task", 7},
                                                             {"Deployment", 6},
                                                             {"Facing", 5},
                                                             {"Cohesion", 1},
                                                             {"Fatigue", 2},
                                                             {"Morale", 3},
                                                             {"Arty Ammo", 14}}};

    static void RegisterTemplate();
    // The list item that shows a level: levels without an item of their own show the first.
    static int ItemOfLevel(int32_t level);

    KVViewTab() = default;
    ~KVViewTab() override;

    void Create(int x, int y, WGContainerControl* parent);
    void ReceiveNotification(int code, WGControl* sender) override;
    void ReceiveNotification(int32_t code, void* data) override;

private:
    // The current document's map view; null without one.
    static Win32MapView* CurrentMapView();
    void ShowOptions();
};
