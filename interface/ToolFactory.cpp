/*
 * Keeps the one factory that tool switches ask for tools, and hands each new tool to the caller as
 * a raw pointer. The constructor publishes the object and the destructor withdraws it. The Create
 * methods are virtual, so a derived factory can replace them singly.
 */
#include "interface/ToolFactory.h"

#include "interface/ToolAirStrike.h"
#include "interface/ToolArrow.h"
#include "interface/ToolLOS.h"
#include "interface/ToolLOSArea.h"
#include "interface/ToolMag.h"
#include "interface/ToolNewTask.h"
#include "interface/ToolPath.h"
#include "interface/ToolUnitToUnitLOS.h"

namespace {
ToolFactory* g_toolFactory = nullptr;
} // namespace

ToolFactory::ToolFactory() {
    g_toolFactory = this;
}

ToolFactory::~ToolFactory() {
    // A factory made later has already taken this place, and its pointer must survive the end of
    // the older one.
    if (g_toolFactory == this)
        g_toolFactory = nullptr;
}

ToolFactory* ToolFactory::GetCurrent() {
    return g_toolFactory;
}

ToolState* ToolFactory::CreatePathTool(int32_t kind, int32_t movementSetting) {
    return ToolPath::Create(kind, movementSetting);
}

ToolState* ToolFactory::CreateArrowTool() {
    return new ToolArrow;
}

ToolState* ToolFactory::CreateAirStrikeTool() {
    return new ToolAirStrike;
}

ToolState* ToolFactory::CreateLOSTool() {
    return new ToolLOS;
}

ToolState* ToolFactory::CreateLOSAreaTool() {
    return new ToolLOSArea;
}

ToolState* ToolFactory::CreateMagTool() {
    return new ToolMag;
}

ToolState* ToolFactory::CreateNewTaskTool(int32_t taskType) {
    return new ToolNewTask(taskType);
}

ToolState* ToolFactory::CreateUnitToUnitLOSTool() {
    return new ToolUnitToUnitLOS;
}
