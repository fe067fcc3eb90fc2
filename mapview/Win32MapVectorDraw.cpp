/*
 * Turns the vertices of a map vector into a curve and keeps it until Set clears it. Set stores
 * just the pointer, so the vector must still exist when Draw has to build the curve.
 */
#include "mapview/Win32MapVectorDraw.h"

#include "data/map/MapVector.h"

void Win32MapVectorDraw::Set(const MapVector& vector, int16_t shift, bool closed) {
    m_vector = &vector;
    m_shift = shift;
    m_closed = closed;
    Clear();
}

void Win32MapVectorDraw::Draw(CDC* dc) {
    if (GetPoints().empty())
        Build();
    DrawPolyline(dc);
}

void Win32MapVectorDraw::Build() {
    Clear();
    const int32_t count = m_vector ? m_vector->GetPointCount() : 0;
    if (count == 0)
        return;
    // The extra point leaves room for the first vertex, repeated to close an area.
    Reserve(static_cast<size_t>(count) + 1);
    const int32_t last = count - 1;
    for (int32_t index = 0; index < count; ++index) {
        const bool end = !m_closed && (index == 0 || index == last);
        AddPoint(m_vector->GetPoint(index), m_shift, !end && m_vector->IsCurved(index));
    }
    if (m_closed)
        AddPoint(m_vector->GetPoint(0), m_shift, m_vector->IsCurved(0));
    Flush();
}
