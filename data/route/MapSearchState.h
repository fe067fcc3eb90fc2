#pragma once

#include <cstdint>

// The nodes of the path searches, plain records copied by value into the open list: a cell,
// packed as SearchCostGrid::PackCell packs it, and f, the estimated total by which the open list
// orders the nodes. The cost from the start is f less the cell's estimate, which the search's
// parameters work out; the parent cell, which the route never needs (it is read back from the cost
// grid), is not carried, so that a node is 8 bytes.

struct MapDirectPathSearchState {
    int32_t cell = 0;
    int32_t f = 0;
};

struct MapAStarSearchState {
    int32_t cell = 0;
    int32_t f = 0;
};
