#pragma once

#include "interface/ToolState.h"

// Measures a path of one kind for one movement setting.
class ToolPath : public ToolState {
public:
    ToolPath(int32_t kind, int32_t movementSetting) : m_kind(kind), m_movementSetting(movementSetting) {}

    // While the map is dragged the tool counts as the map being dragged.
    int32_t GetToolId() const override { return IsDraggingMap() ? kToolMapDrag : kToolPath; }
    int32_t GetCursor() const override { return 6; }

    int32_t GetKind() const { return m_kind; }
    int32_t GetMovementSetting() const { return m_movementSetting; }

private:
    int32_t m_kind;
    int32_t m_movementSetting;
};
