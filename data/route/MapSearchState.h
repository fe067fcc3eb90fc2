#pragma once

#include <cstdint>

// The nodes of the path searches, plain records copied by value into the open list: a cell,
// packed as SearchCostGrid::PackCell packs it, and f, the estimated total by which the open list
// orders the nodes. The parent cell, which the route never needs (it is read back from the cost
// grid), is not carried.
//
// The plain search's open list holds every way it finds to a cell as a node of its own, so its nodes
// carry the cost from the start, g, and the number of the step that reached the cell, which the
// cell's record takes when the node is expanded. The weighted searches keep only the cheapest way
// to each cell, in its record, so their nodes are 8 bytes.

struct MapDirectPathSearchState {
    int32_t cell = 0;
    int32_t g = 0;
    int32_t f = 0;
    int32_t step = 0;
};

struct MapAStarSearchState {
    int32_t cell = 0;
    int32_t f = 0;
};
