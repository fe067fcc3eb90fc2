#pragma once

#include "foundation/KSGeometry.h"

#include <cstdint>
#include <vector>

class ToolPathDisplay;
class ToolState;

// Makes the map tools. The program makes one factory at start; making it installs it as the
// factory every tool switch uses, until it goes. The platform's factory adds the path display.
class ToolFactory {
public:
    ToolFactory();
    virtual ~ToolFactory();
    ToolFactory(const ToolFactory&) = delete;
    ToolFactory& operator=(const ToolFactory&) = delete;

    // Null before a factory is made.
    static ToolFactory* GetCurrent();

    // The route's points and the centres of the cells its search visited.
    virtual ToolPathDisplay* CreatePathDisplay(const std::vector<KSPoint<int32_t>>& points,
                                               const std::vector<KSPoint<int32_t>>& visited) = 0;
    // Null for a kind outside 0-7, and for kinds 4-7, which start at the unit, without an own force
    // selected.
    virtual ToolState* CreatePathTool(int32_t kind, int32_t movementSetting);
    virtual ToolState* CreateArrowTool();
    virtual ToolState* CreateAirStrikeTool();
    virtual ToolState* CreateLOSTool();
    virtual ToolState* CreateLOSAreaTool();
    virtual ToolState* CreateMagTool();
    virtual ToolState* CreateNewTaskTool(int32_t taskType);
    virtual ToolState* CreateUnitToUnitLOSTool();
};
