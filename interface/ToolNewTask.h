#pragma once

#include "interface/ToolState.h"

// Places a task of one type for the selected forces.
class ToolNewTask : public ToolState {
public:
    explicit ToolNewTask(int32_t taskType) : m_taskType(taskType) {}

    int32_t GetToolId() const override { return kToolNewTask; }
    int32_t GetCursor() const override { return CursorUnlessDragging(TaskCursor(m_taskType)); }

    int32_t GetTaskType() const { return m_taskType; }
    // The cursor that shows the task type.
    static int32_t TaskCursor(int32_t taskType);

private:
    int32_t m_taskType;
};
