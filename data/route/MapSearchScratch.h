#pragma once

#include "data/route/MapSearchState.h"
#include "data/route/ResettableCells.h"
#include "data/route/SearchCostGrid.h"
#include "data/route/SearchGoalFlood.h"
#include "data/route/SearchOpenList.h"
#include "data/route/SearchRadixQueue.h"
#include "foundation/KSGeometry.h"

#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

// The working storage of the path searches of one thread on one terrain table. Each thread that
// searches has its own, so that the game thread and the interface's route tool can search at the
// same time; it is kept between searches so that a search allocates nothing once warmed up.
struct MapSearchScratch {
    SearchCostGrid costGrid;
    // The weighted search's price of entering each cell, 0 until it is first needed.
    ResettableCells cellPrices;
    // The same by movement value, for a search that prices a cell by that value alone.
    std::array<int32_t, 256> valuePrices{};
    // The cells of the circles an exclusion search avoids.
    std::vector<KSPoint<int32_t>> excludedPoints;
    SearchOpenList<MapDirectPathSearchState> directOpenList;
    SearchOpenList<MapAStarSearchState> weightedOpenList;
    SearchGoalFlood::Storage goalFlood;
    // The queue of a search that can no longer reach its goal.
    SearchRadixQueue exhaustQueue;

    template <class Node>
    SearchOpenList<Node>& GetOpenList() {
        if constexpr (std::is_same_v<Node, MapDirectPathSearchState>)
            return directOpenList;
        else
            return weightedOpenList;
    }
};
