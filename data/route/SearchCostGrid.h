#pragma once

#include "data/map/MapMovementRegions.h"
#include "foundation/KSGeometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

class KSRouteInput;
class KSRouteOutput;

// The best known cost of reaching each terrain cell in a path search, and the step by which the
// cell was reached at that cost, from which the route is read back. It keeps what the last search
// wrote until the next one starts, so that the route tool can show the visited cells.
//
// A cell counts as visited once the search has settled it (taken it from its queue at its lowest
// cost) or excluded it; the costs of the cells a search only looked at are its own working state.
// Each cell is one record in a grid with a border one cell wide, so that the search reads the
// eight neighbours of any cell without range tests; a record belongs to the current search only
// when it carries the search's number, so starting a search clears nothing.
class SearchCostGrid {
public:
    static constexpr int32_t kUnreached = -1;
    // Never entered: a cell of an avoided circle.
    static constexpr int32_t kExcluded = -2;

    // A cell packed into one word: the column in the low 16 bits, the row in the high 16 bits,
    // both signed.
    static constexpr int32_t PackCell(int32_t column, int32_t row) {
        return static_cast<int32_t>((static_cast<uint32_t>(row) << 16) |
                                    (static_cast<uint32_t>(column) & 0xffff));
    }
    static constexpr int32_t GetColumn(int32_t cell) { return static_cast<int16_t>(cell & 0xffff); }
    static constexpr int32_t GetRow(int32_t cell) { return static_cast<int16_t>(cell >> 16); }
    // The largest grid side that a packed cell can address.
    static constexpr int32_t kMaxSide = 0x7fff;

    // The eight steps to a neighbour, numbered in this order: a record keeps the number of the
    // step that reached it.
    struct Step {
        int32_t column;
        int32_t row;
        bool diagonal;
    };
    static constexpr Step kSteps[8] = {{-1, -1, true}, {0, -1, false}, {1, -1, true}, {-1, 0, false},
                                       {1, 0, false},  {-1, 1, true},  {0, 1, false}, {1, 1, true}};
    // The packed cell that the step of the given number reaches from a packed cell.
    static constexpr int32_t StepFrom(int32_t cell, int32_t step) {
        return PackCell(GetColumn(cell) + kSteps[step].column, GetRow(cell) + kSteps[step].row);
    }

    static constexpr int32_t kNoWay = std::numeric_limits<int32_t>::max();
    // The cost of a step into a cell that cannot be entered: no way through it is cheaper than
    // none.
    static constexpr int32_t kImpassableStep = std::numeric_limits<int32_t>::max();
    // The costs of the steps into a cell by its movement value: a straight step at 2 x the value, a
    // diagonal one at 2 x the value + 1; kImpassableStep for the value 0.
    using StepCostTable = std::array<int32_t, 512>;
    // The table of cost(value, diagonal) for the values from 1.
    template <class Cost>
    static StepCostTable MakeStepCosts(Cost cost) {
        StepCostTable table{};
        table[0] = table[1] = kImpassableStep;
        for (int32_t value = 1; value < 256; ++value) {
            table[static_cast<size_t>(2 * value)] = cost(value, false);
            table[static_cast<size_t>(2 * value + 1)] = cost(value, true);
        }
        return table;
    }

    // A cell as a search knows it, in one word laid out so that a single comparison tells whether a
    // cost improves on it. From the top: the search's number; the excluded flag; the lowest cost of
    // a way found so far, kNoWay before one is found, inverted so that a lower cost is a greater
    // number; the settled flag; the number of the step that reached the cell at its cost. The word
    // of a record of an earlier search is below that of any record of the current one.
    class Record {
    public:
        bool IsSettled() const { return (m_bits & kSettled) != 0; }
        bool IsExcluded() const { return (m_bits & kExcludedFlag) != 0; }
        // The cost of a cell the current search has reached and not excluded.
        int32_t GetCost() const { return static_cast<int32_t>(~static_cast<uint32_t>(m_bits >> kCostShift)); }
        int32_t GetStep() const { return static_cast<int32_t>(m_bits & kStepMask); }
        void Settle() { m_bits |= kSettled; }

    private:
        friend class SearchCostGrid;

        uint64_t m_bits = 0;
    };

    // Reallocates, every cell unreached, only when a size differs; otherwise keeps the costs.
    void Resize(int32_t columns, int32_t rows, int32_t cellSize);
    // Resizes, then makes every cell unreached: the next search begins.
    void Reset(int32_t columns, int32_t rows, int32_t cellSize);

    // Settles the cell at the cost when it is unvisited or holds a greater cost; false, and nothing
    // changed, otherwise or for a cell off the grid.
    bool Relax(int32_t column, int32_t row, int32_t cost);
    bool RelaxIndex(int32_t index, int32_t cost);
    // The cost of a visited cell; unreached for another or for a cell off the grid.
    int32_t GetCost(int32_t index) const;
    int32_t GetCostAt(int32_t cell) const;
    bool IsVisited(int32_t column, int32_t row) const;
    // Reached by some way of the current search, settled or not; false for an excluded cell.
    bool IsReached(int32_t column, int32_t row) const;

    // Reads the route back from the search's goal along the steps that reached each cell, to the
    // cell of cost 0, and writes it into the result from the request's start to its end, then
    // evaluates it. Forward: the search ran from the request's start to its end.
    void TraceRoute(const KSRouteInput& request, KSRouteOutput& result, bool forward);

    // The records as one search walks them, by index in the bordered grid: plain pointers and
    // numbers, which the search's inner loop keeps at hand.
    class Walk {
    public:
        Walk(Record* records, uint64_t search, int32_t columns) : m_records(records), m_search(search) {
            for (int32_t step = 0; step < 8; ++step)
                m_stepOffsets[step] = kSteps[step].row * (columns + 2) + kSteps[step].column;
        }

        // The offset of the neighbour that a step reaches.
        int32_t GetStepOffset(int32_t step) const { return m_stepOffsets[step]; }
        Record& Get(int32_t paddedIndex) const { return m_records[paddedIndex]; }
        bool IsCurrent(const Record& record) const { return (record.m_bits & kSearchMask) == m_search; }
        // Whether a way of the cost, below kNoWay, is cheaper than any the search knows to the cell;
        // never for an excluded cell.
        bool Improves(const Record& record, int64_t cost) const { return Encode(cost, 0) > record.m_bits; }
        // A cheaper way to the cell, by the given step; a settled cell is opened again.
        void Reach(Record& record, int64_t cost, int32_t step) const { record.m_bits = Encode(cost, step); }
        // The record, made the current search's, without a way, when it was not.
        Record& Touch(int32_t paddedIndex) const {
            Record& record = m_records[paddedIndex];
            if (!IsCurrent(record))
                record.m_bits = Encode(kNoWay, 0);
            return record;
        }
        void Exclude(Record& record) const { record.m_bits = m_search | kExcludedFlag | kSettled; }

    private:
        uint64_t Encode(int64_t cost, int32_t step) const {
            return m_search | uint64_t{~static_cast<uint32_t>(cost)} << kCostShift |
                   static_cast<uint64_t>(step);
        }

        Record* m_records;
        uint64_t m_search;
        int32_t m_stepOffsets[8];
    };
    Walk GetWalk() { return Walk(m_records.data(), m_search, m_columns); }
    int32_t GetPaddedIndex(int32_t column, int32_t row) const {
        return MapMovementRegions::GetPaddedIndex(column, row, m_columns);
    }
    int32_t GetPaddedIndex(int32_t cell) const { return GetPaddedIndex(GetColumn(cell), GetRow(cell)); }

    size_t GetCellCount() const { return static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows); }
    int32_t GetColumns() const { return m_columns; }
    int32_t GetRows() const { return m_rows; }
    int32_t GetCellSize() const { return m_cellSize; }
    bool IsOnGrid(int32_t column, int32_t row) const {
        return column >= 0 && row >= 0 && column < m_columns && row < m_rows;
    }

private:
    static constexpr uint64_t kStepMask = 7;
    static constexpr uint64_t kSettled = 8;
    static constexpr int kCostShift = 4;
    static constexpr uint64_t kExcludedFlag = uint64_t{1} << 36;
    // Search numbers count in the bits above the excluded flag.
    static constexpr uint64_t kFirstSearch = uint64_t{1} << 37;
    static constexpr uint64_t kSearchMask = ~(kFirstSearch - 1);

    // The record of a cell of the current search, or null.
    const Record* FindCurrent(int32_t column, int32_t row) const;
    // The cost a cell shows: its cost once settled, kExcluded for an excluded cell, else kUnreached.
    static int32_t GetVisibleCost(const Record* record);
    // The centre of a cell, kept on the request's map.
    KSPoint<int32_t> GetCellCentre(const KSRouteInput& request, int32_t column, int32_t row) const;

    int32_t m_cellSize = 0;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    std::vector<Record> m_records;
    // The current search's number, in the place it has in a record; records of other numbers are
    // unreached.
    uint64_t m_search = kFirstSearch;
    std::vector<KSPoint<int32_t>> m_trace;
};
