#pragma once

#include "interface/ToolState.h"
#include "interface/ToolView.h"
#include "mapview/InteractionFilter.h"

#include <cstdint>

// The tool view of a map view window: hands the filtered gestures and keys to the current map tool
// as positions on the map, translates the platform's keys into the tools' key codes and shows the
// cursor the tool asks for.
class Win32ToolView : public ToolView, public InteractionFilter {
public:
    explicit Win32ToolView(HWND window = nullptr) : InteractionFilter(window) {}

    // The client position of map point (0, 0).
    virtual POINT GetMapOrigin() const = 0;

    // Every message of the view window, before the window's own handling: whether it was consumed.
    bool OnViewMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void OnLeftUp(const InteractionMouse& mouse) override;
    void OnLeftSingleClick(const InteractionMouse& mouse) override;
    void OnLeftDoubleClick(const InteractionMouse& mouse) override;
    void OnLeftDragBegin(const InteractionMouse& mouse) override;
    void OnLeftDrag(const InteractionMouse& mouse) override;
    void OnLeftDragEnd(const InteractionMouse& mouse) override;
    void OnRightUp(const InteractionMouse& mouse) override;
    void OnRightSingleClick(const InteractionMouse& mouse) override;
    void OnRightDoubleClick(const InteractionMouse& mouse) override;
    void OnRightDragBegin(const InteractionMouse& mouse) override;
    void OnRightDrag(const InteractionMouse& mouse) override;
    void OnRightDragEnd(const InteractionMouse& mouse) override;
    bool OnKeyDown(const InteractionKey& key) override;
    bool OnKeyUp(const InteractionKey& key) override;

    // A tool switch ends any gesture under way, so no gesture spans two tools.
    void EraseToolFeedback() override { Reset(); }

    // The tool key code of a virtual key; keys without one keep their value.
    static int32_t TranslateKey(int32_t virtualKey);
    // The cursor resource of a tool cursor id: 0 for the system arrow, -1 for none.
    static int32_t CursorResource(int32_t cursorId);
    // Shows the current tool's cursor.
    static void SetToolCursor();

private:
    using MouseOperation = void (ToolState::*)(const ToolMouseEvent&);

    void Dispatch(MouseOperation operation, const InteractionMouse& mouse);
    ToolKeyEvent KeyEventOf(const InteractionKey& key);
};
