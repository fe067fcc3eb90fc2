#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class MapSearchGrid;
class SearchCostGrid;

// Tells early that a search cannot reach its goal, so that the search may stop caring in which
// order it visits the cells: once the goal is out of reach, the search ends by reaching every cell
// it can, each at its lowest cost, whatever the order. The flood grows the region of cells from
// which the goal can be entered (passable, not excluded, linked by the eight neighbours) one cell
// at a time, beside the search. The goal is out of reach when the region is complete and the start
// cell neither lies in it nor touches it; it is in reach as soon as the region meets a cell that
// the search has reached.
class SearchGoalFlood {
public:
    // The working storage, kept between searches: a mark per cell, valid when it equals the
    // current round, so that no search has to clear the marks.
    struct Storage {
        std::vector<uint32_t> marks;
        uint32_t round = 0;
        std::vector<int32_t> pending;
    };

    // Cells packed as SearchCostGrid::PackCell packs them; the cost grid must already hold the
    // excluded cells.
    SearchGoalFlood(Storage& storage, const MapSearchGrid& grid, const SearchCostGrid& costs,
                    int32_t startCell, int32_t goalCell);

    // Called once per cell the search expands; true once the goal is known to be out of reach. The
    // flood starts only after a search has run for a while, and then grows the region by one cell
    // every few calls, so that the many short searches that do reach their goal pay nothing for it
    // and the long ones little.
    bool ProvesUnreachable() {
        ++m_calls;
        if (m_verdict == Verdict::kOpen && m_calls >= kHeadStart && m_calls % kPace == 0)
            Grow();
        return m_verdict == Verdict::kUnreachable;
    }

private:
    enum class Verdict { kOpen, kReachable, kUnreachable };
    static constexpr uint32_t kHeadStart = 1024;
    static constexpr uint32_t kPace = 16;

    void StartRound();
    void Grow();
    // Adds the cell to the region when the goal can be entered from it.
    void Visit(int32_t column, int32_t row);
    bool IsMarked(int32_t column, int32_t row) const;
    bool TouchesStart() const;

    Storage& m_storage;
    const MapSearchGrid& m_grid;
    const SearchCostGrid& m_costs;
    int32_t m_startColumn;
    int32_t m_startRow;
    int32_t m_goalCell;
    Verdict m_verdict = Verdict::kOpen;
    uint32_t m_calls = 0;
};
