#pragma once

#include "data/route/MapSearchGrid.h"
#include "data/route/SearchCostGrid.h"

#include <cstdint>

// The expansion of a node, the same for every kind of search: when the node's cost is the best
// its cell has seen, the cost is stored and every successor that reaches its cell more cheaply
// than that cell's stored cost is pushed; false when the node lost to a cheaper way to its cell.
// Inline in the searches' inner loop.
template <class Params, class Context>
[[gnu::always_inline]] inline bool ExpandSearchNode(Params& params, const typename Params::State& node,
                                                    Context& context) {
    SearchCostGrid& costs = params.GetCostGrid();
    const int32_t cost = params.GetCost(node);
    if (!costs.RelaxIndex(params.GetSearchGrid().GetIndex(node.cell), cost))
        return false;
    params.ForEachSuccessor(node.cell, cost,
                            [&costs, &context](int32_t next, int32_t index, int32_t g, int32_t f) {
                                const int32_t stored = costs.GetCost(index);
                                if (stored == SearchCostGrid::kUnreached || stored > g)
                                    context.Push({next, f});
                            });
    return true;
}
