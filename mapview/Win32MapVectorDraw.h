#pragma once

#include "mapview/icons/Win32Bezier.h"

#include <cstdint>

class CDC;
class MapVector;

// The smoothed curve through a map area's or line's vertices at one zoom shift, built on the first
// draw and drawn with the device's current pen.
class Win32MapVectorDraw : public Win32Bezier {
public:
    // An open curve from the first vertex to the last; both ends are sharp corners.
    void SetLine(const MapVector& vector, int16_t shift) { Set(vector, shift, false); }
    // A closed curve back to the first vertex.
    void SetArea(const MapVector& vector, int16_t shift) { Set(vector, shift, true); }
    void Draw(CDC* dc);

private:
    void Set(const MapVector& vector, int16_t shift, bool closed);
    void Build();

    const MapVector* m_vector = nullptr;
    int16_t m_shift = 0;
    bool m_closed = false;
};
