#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSColor.h"
#include "foundation/KSGeometry.h"
#include "mapview/GameAnimRefreshContext.h"

#include <cstdint>
#include <vector>

class EstabForce;

// The ground a force covers, as the map shows it around a selected unit: a rectangle centred on the
// icon, depth along the force's facing and width across it, turned as the simulation turns the
// force (a facing of 0 looks north, to smaller y). The range outlines of its weapons are the same
// rectangle grown on every side, with rounded corners.
class GameAnimFootprint {
public:
    // A weapon range to outline and its colour.
    struct Range {
        int32_t distance;
        KSColor colour;
    };

    GameAnimFootprint(const KSPoint<int32_t>& centre, CKepFloat facing, int32_t width, int32_t depth);

    // A footprint without width or depth has no outline of its own.
    bool IsEmpty() const { return m_width == 0 || m_depth == 0; }
    // The four corners as a closed curve of corner points.
    std::vector<FlaggedPoint> Outline() const;
    // The rectangle grown by the distance, its sides joined by corners rounded towards the grown
    // rectangle's corners.
    std::vector<FlaggedPoint> RangeOutline(int32_t distance) const;

    // The ranges outlined while a new task is placed: the bombardment range with the bombard cursor;
    // with the fire cursor the longest ranges of the second and first tables, each at least one
    // pixel (one pixel at the zoom shift, in map units) and never on top of each other. None for any
    // other cursor or without an establishment record.
    static std::vector<Range> PlacementRanges(const EstabForce* estab, int32_t cursor, int zoomShift);

private:
    KSPoint<int32_t> m_centre;
    CKepFloat m_facing;
    int32_t m_width;
    int32_t m_depth;
};
