#pragma once

#include "data/route/PlainSearchHeap.h"
#include "data/route/SearchBucketQueue.h"
#include "data/route/SearchCostGrid.h"
#include "data/route/SearchGoalFlood.h"
#include "foundation/KSGeometry.h"

#include <cstdint>
#include <vector>

// The working storage of the path searches of one thread on one terrain table. Each thread that
// searches has its own, so that the game thread and the interface's route tool can search at the
// same time; it is kept between searches so that a search allocates nothing once warmed up.
struct MapSearchScratch {
    SearchCostGrid costGrid;
    // The weighted search's price of entering each cell, by index in the bordered grid, worked out
    // when a search first reaches the cell.
    std::vector<int32_t> cellPrices;
    // The cells of the circles an exclusion search avoids.
    std::vector<KSPoint<int32_t>> excludedPoints;
    SearchBucketQueue queue;
    PlainSearchHeap plainOpenList;
    // Cells of passing use: those still queued when a search finds that it cannot reach its goal,
    // those of the way to the goal.
    std::vector<int32_t> cells;
    SearchGoalFlood::Storage goalFlood;
};
