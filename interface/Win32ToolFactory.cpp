/*
 * Makes the path display that can draw on map views; the factory keeps no pointer to it.
 */
#include "interface/Win32ToolFactory.h"

#include "interface/Win32ToolPathDisplay.h"

ToolPathDisplay* Win32ToolFactory::CreatePathDisplay(const std::vector<KSPoint<int32_t>>& points,
                                                     const std::vector<KSPoint<int32_t>>& visited) {
    return new Win32ToolPathDisplay(points, visited);
}
