#pragma once

#include "interface/ToolState.h"

#include <vector>

class GameTask;
class ScenRealForce;

// Gives the selected forces a task of one type ending at the clicked point. One click gives one
// order and returns to the arrow tool; with Shift the tool stays, and each click adds a way point
// after the one just selected.
class ToolNewTask : public ToolState {
public:
    // The index passed on while way points are selected but not exactly one: after the last.
    static constexpr int32_t kAfterLastWayPoint = 999999999;

    explicit ToolNewTask(int32_t taskType) : m_taskType(taskType) {}

    int32_t GetToolId() const override { return kToolNewTask; }
    int32_t GetCursor() const override { return CursorUnlessDragging(TaskCursor(m_taskType)); }
    void OnLeftClick(const ToolMouseEvent& event) override;

    int32_t GetTaskType() const { return m_taskType; }
    // The cursor that shows the task type.
    static int32_t TaskCursor(int32_t taskType);

private:
    // Nothing without own forces selected, or while the player may give no orders.
    void PlaceTask(const ToolMouseEvent& event) const;
    static std::vector<ScenRealForce*> SelectedOwnForces();
    // The way point after the one the click followed, else the task's last, becomes the selection.
    static void SelectWayPointAfter(const GameTask& task, int32_t index);

    int32_t m_taskType;
};
