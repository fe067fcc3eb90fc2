#pragma once

#include "data/route/ResettableCells.h"
#include "foundation/KSGeometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class KSRouteInput;
class KSRouteOutput;

// The best known cost of reaching each terrain cell in a path search, from which the route is
// read back. It keeps what the last search wrote until the next one starts, so that the route
// tool can show the visited cells.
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

    // Reallocates, every cell unreached, only when a size differs; otherwise keeps the costs.
    void Resize(int32_t columns, int32_t rows, int32_t cellSize);
    // Resizes, then makes every cell unreached.
    void Reset(int32_t columns, int32_t rows, int32_t cellSize);

    // Stores the cost when the cell is unreached or holds a greater cost; false, and nothing
    // changed, otherwise or for a cell off the grid.
    bool Relax(int32_t column, int32_t row, int32_t cost) {
        return IsOnGrid(column, row) && RelaxIndex(row * m_columns + column, cost);
    }
    bool RelaxIndex(int32_t index, int32_t cost) {
        if (static_cast<uint32_t>(index) >= m_costs.GetCount())
            return false;
        const int32_t stored = m_costs.Get(static_cast<size_t>(index));
        if (stored != kUnreached && stored <= cost)
            return false;
        m_costs.Set(static_cast<size_t>(index), cost);
        return true;
    }
    // Unreached for a cell off the grid.
    int32_t GetCost(int32_t index) const {
        if (static_cast<uint32_t>(index) >= m_costs.GetCount())
            return kUnreached;
        return m_costs.Get(static_cast<size_t>(index));
    }
    int32_t GetCostAt(int32_t cell) const;
    bool IsVisited(int32_t column, int32_t row) const;

    // Reads the route back from the search's goal to the cell of cost 0 and writes it into the
    // result from the request's start to its end, then evaluates it. Forward: the search ran from
    // the request's start to its end.
    void TraceRoute(const KSRouteInput& request, KSRouteOutput& result, bool forward);

    size_t GetCellCount() const { return m_costs.GetCount(); }
    int32_t GetColumns() const { return m_columns; }
    int32_t GetRows() const { return m_rows; }
    int32_t GetCellSize() const { return m_cellSize; }
    bool IsOnGrid(int32_t column, int32_t row) const {
        return column >= 0 && row >= 0 && column < m_columns && row < m_rows;
    }

private:
    // The centre of a cell, kept on the request's map.
    KSPoint<int32_t> GetCellCentre(const KSRouteInput& request, int32_t column, int32_t row) const;
    // The neighbour of the lowest cost below the cell's own; false when there is none.
    bool FindLowerNeighbour(int32_t& column, int32_t& row) const;

    int32_t m_cellSize = 0;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    ResettableCells m_costs;
    std::vector<KSPoint<int32_t>> m_trace;
};
