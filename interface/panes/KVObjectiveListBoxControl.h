#pragma once

#include "mapview/GameAnimTask.h"
#include "wgui/controls/WGListBoxControl.h"

#include <cstdint>
#include <string>
#include <vector>

// The Objectives tab's list: "Destroy the Enemy" and the player's objectives, each with its share of
// the side's victory points and a bar of the points won so far.
class KVObjectiveListBoxControl : public WGListBoxControl {
public:
    static constexpr const char* kDestroyTheEnemy = "Destroy the Enemy";
    static constexpr COLORREF kClosedColour = RGB(180, 180, 134);
    static constexpr COLORREF kHeldColour = RGB(128, 255, 0);
    static constexpr COLORREF kOpenColour = RGB(255, 255, 192);
    static constexpr COLORREF kBarFrameColour = RGB(168, 168, 128);
    static constexpr COLORREF kBarEmptyColour = RGB(96, 96, 64);
    static constexpr COLORREF kBarFilledColour = RGB(255, 255, 224);

    struct Row {
        std::string name;
        int32_t maxPoints = 0;
        int32_t currentPoints = 0;
        float share = 0;
        // Null for "Destroy the Enemy".
        GameAnimTask::Ptr objective;
        bool held = false;
        bool open = true;
    };

    // The rows as they stand, sorted by maximum points, largest first; rows of equal points keep
    // their order. The items follow the rows; the selection is the caller's.
    void SetRows(std::vector<Row> rows);
    const std::vector<Row>& GetRows() const { return m_rows; }
    const Row* GetSelectedRow() const;
    // The share as the list shows it: whole percent, rounded half up; 0 when the total is 0.
    static int ShareText(float share);
    // The height of the filled part of a bar of that inner height, never outside the bar.
    static int FilledHeight(int32_t current, int32_t maximum, int innerHeight);
    static COLORREF TextColour(const Row& row);

    void DrawItemContent(CDC* dc, CRect rect, int index) override;

private:
    void DrawBar(CDC* dc, CRect bar, const Row& row);

    std::vector<Row> m_rows;
};
