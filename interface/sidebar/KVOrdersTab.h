#pragma once

// The orders tab of the side bar's tool palette: a button per task type that may be ordered, and
// Cancel, Air strike, Line of sight, Locate threats and Reattach. It is the program's tool palette:
// the model marks the current tool and enables the buttons, the buttons pick the tools.

#include "interface/ToolPalette.h"
#include "wgui/controls/WGContainerControl.h"

#include <array>
#include <cstdint>

class KVAirStrikeButton;
class KVCancelToolButton;
class KVTaskToolButton;
class KVToolButton;
class WGButtonControl;

class KVOrdersTab : public WGContainerControl, public ToolPalette {
public:
    static constexpr int kWidth = 182;
    static constexpr int kHeight = 96;
    static constexpr int kTaskButtonCount = 12;
    static constexpr UINT kReattachId = 3078;
    static constexpr UINT kCancelId = 3022;
    static constexpr UINT kAirStrikeId = 3004;
    static constexpr UINT kLineOfSightId = 3083;
    static constexpr UINT kThreatsId = 3084;
    // The task types of the task buttons, in their order.
    static constexpr std::array<int32_t, kTaskButtonCount> kTaskTypes = {0,  2,  3, 9,  13, 14,
                                                                         15, 11, 5, 25, 17, 19};

    // Row 0 to 3 of the right-hand column.
    static CRect RightColumnRect(int row);

    void Create(int x, int y, WGContainerControl* parent);

    void ReceiveNotification(int code, WGControl* sender) override;
    using ToolPalette::ReceiveNotification;

    bool IsSideBarPalette() const override { return true; }
    void EnableTools(int32_t toolId, bool enable) override;
    void ShowCurrentTool(int32_t toolId, int32_t taskType) override;
    void EnableReattach(bool enable) override;

    KVTaskToolButton* GetTaskButton(int index) const { return m_taskButtons[size_t(index)]; }
    WGButtonControl* GetReattachButton() const { return m_reattach; }
    KVCancelToolButton* GetCancelButton() const { return m_cancel; }
    KVAirStrikeButton* GetAirStrikeButton() const { return m_airStrike; }
    KVToolButton* GetLineOfSightButton() const { return m_lineOfSight; }
    KVToolButton* GetThreatsButton() const { return m_threats; }

private:
    void CreateTaskButtons();
    void CreateRightColumn();
    // Returns the selected force to its formation's task.
    void Reattach();

    std::array<KVTaskToolButton*, kTaskButtonCount> m_taskButtons{};
    WGButtonControl* m_reattach = nullptr;
    KVCancelToolButton* m_cancel = nullptr;
    KVAirStrikeButton* m_airStrike = nullptr;
    KVToolButton* m_lineOfSight = nullptr;
    KVToolButton* m_threats = nullptr;
};
