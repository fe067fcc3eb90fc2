#pragma once

#include "foundation/KSGeometry.h"
#include "interface/ToolKeys.h"

#include <cstdint>
#include <memory>

class KSSubject;
class ToolView;

// The value of a tool's id operation. No tool has id 3 of its own: the path tool reports it while
// the map is dragged.
enum ToolId : int32_t {
    kToolArrow = 1,
    kToolMag = 2,
    kToolMapDrag = 3,
    kToolNewTask = 4,
    kToolAirStrike = 8,
    kToolLOS = 9,
    kToolLOSArea = 10,
    kToolPath = 11,
    kToolUnitToUnitLOS = 13,
};

// A mouse gesture as the tools get it: the pointer in pixels from the top-left corner of the map as
// drawn at the view's zoom. 32 bits, as a wide map at a near zoom passes 65,534 pixels.
struct ToolMouseEvent {
    int32_t x = 0;
    int32_t y = 0;
    bool shift = false;
    bool control = false;
    ToolView* view = nullptr;
};

// A key as the tools get it: its tool key code and where the pointer was, as for the mouse.
struct ToolKeyEvent {
    int32_t x = 0;
    int32_t y = 0;
    bool shift = false;
    bool control = false;
    int32_t key = 0;
    // The key message reported a repeat count above 1.
    bool repeat = false;
    ToolView* view = nullptr;
};

// The one current map tool, shared by every map view, and the base behaviour of all tools: dragging
// the map with the right button, the right click, and the keys of the in-game map. A tool may be
// replaced for as long as a key is held and comes back at the next key up. Every switch is told on
// the tool subject with 819901.
//
// A tool may switch tools from inside one of its own operations. The switch then only retires it;
// it is deleted once the dispatch that called it is over (see ToolDispatchScope), so it may still
// return through its own code safely.
class ToolState {
public:
    static constexpr int32_t kToolChanged = 819901;
    // The cursor of a tool while the right button drags the map.
    static constexpr int32_t kDragCursor = 3;

    ToolState() = default;
    virtual ~ToolState() = default;
    ToolState(const ToolState&) = delete;
    ToolState& operator=(const ToolState&) = delete;

    virtual int32_t GetToolId() const = 0;
    virtual void OnLeftDragBegin(const ToolMouseEvent&) {}
    virtual void OnLeftDrag(const ToolMouseEvent&) {}
    // A drag's end is a click where the button came up.
    virtual void OnLeftDragEnd(const ToolMouseEvent& event) { OnLeftClick(event); }
    virtual void OnLeftClick(const ToolMouseEvent&) {}
    virtual void OnLeftSingleClick(const ToolMouseEvent&) {}
    virtual void OnLeftDoubleClick(const ToolMouseEvent& event) { OnLeftClick(event); }
    virtual void OnLeftCancel() {}
    virtual void OnRightDragBegin(const ToolMouseEvent& event);
    // Scrolls the view by the pointer's distance from where the drag began, within its range.
    virtual void OnRightDrag(const ToolMouseEvent& event);
    virtual void OnRightDragEnd(const ToolMouseEvent& event);
    // Hides the information popup under the pointer, else asks the view to centre on the point.
    virtual void OnRightClick(const ToolMouseEvent& event);
    virtual void OnRightSingleClick(const ToolMouseEvent&) {}
    virtual void OnRightDoubleClick(const ToolMouseEvent& event) { OnRightClick(event); }
    // Whether the key was handled; an unhandled key passes on to the window.
    virtual bool OnKeyDown(const ToolKeyEvent& event);
    // Brings back the tool a held key replaced; never handled.
    virtual bool OnKeyUp(const ToolKeyEvent& event);
    virtual int32_t GetCursor() const { return CursorUnlessDragging(0); }

    bool IsDraggingMap() const { return m_dragging; }
    // Whether this tool stands in for a saved one while a key is held.
    bool IsTemporary() const;

    // The current tool; null only before the first switch and after Shutdown.
    static ToolState* GetCurrent();
    // The saved tool's id while a temporary tool stands in, else the current tool's; 0 for none.
    static int32_t GetActiveToolId();
    static KSSubject& GetSubject();

    // Replaces the current tool. An id without a factory entry, a path kind outside 0-7 or a missing
    // factory leaves the current tool, yet the views are still redrawn and the switch told.
    static void SetTool(int32_t id);
    static void SetPathTool(int32_t kind, int32_t movementSetting);
    static void SetNewTaskTool(int32_t taskType);
    // Replaces the current tool until the next key up, keeping the one it replaces.
    static void SetTemporaryTool(int32_t id);
    // The tool the palette remembers (the arrow tool without a palette).
    static void RestorePaletteTool();
    // Brings back the saved tool, if any, in place of the temporary one: key up, and the game
    // window when the program becomes active again. Whether there was one.
    static bool RestoreSavedTool();
    // Program exit: lets both tools go.
    static void Shutdown();

    // Tab: the next unit by seniority among those with a task (with Shift, those in none).
    static void SelectNextSeniorForce(const ToolKeyEvent& event);
    // Arrow keys: a sibling, superior or sub-unit of the selected unit, or the next enemy record.
    static void SelectNeighbourForce(const ToolKeyEvent& event);

protected:
    int32_t CursorUnlessDragging(int32_t cursor) const { return m_dragging ? kDragCursor : cursor; }
    // The map point under the pointer at the view's zoom, moved into the scenario's map when it lies
    // outside.
    static KSPoint<int32_t> ClampedMapPoint(const ToolMouseEvent& event);

private:
    bool m_dragging = false;
    int32_t m_pressX = 0;
    int32_t m_pressY = 0;
};

// Held by whoever hands an event to the current tool: tools that the event switches away are
// deleted when the outermost scope ends, not while their own code still runs.
class ToolDispatchScope {
public:
    ToolDispatchScope();
    ~ToolDispatchScope();
    ToolDispatchScope(const ToolDispatchScope&) = delete;
    ToolDispatchScope& operator=(const ToolDispatchScope&) = delete;
};
