/*
 * Records figures as a small state machine: Begin empties it, line calls append to the last figure
 * while m_figureOpen holds, and End makes the path ready for Take.
 */
#include "platform/graphics/Path.h"

#include <utility>

namespace gdi {

void Path::Begin() {
    m_figures.clear();
    m_figureOpen = false;
    m_state = State::Recording;
}

bool Path::End() {
    if (!IsRecording())
        return false;
    m_state = State::Ready;
    return true;
}

void Path::Abort() {
    m_figures.clear();
    m_figureOpen = false;
    m_state = State::None;
}

void Path::MoveTo() {
    m_figureOpen = false;
}

void Path::LineTo(SubpixelPoint from, SubpixelPoint to) {
    if (!m_figureOpen) {
        m_figures.push_back(Figure{{from}, false});
        m_figureOpen = true;
    }
    m_figures.back().points.push_back(to);
}

void Path::AddFigure(const Figure& figure) {
    m_figures.push_back(figure);
    m_figureOpen = !figure.closed;
}

bool Path::CloseFigure() {
    if (!m_figureOpen)
        return false;
    m_figures.back().closed = true;
    m_figureOpen = false;
    return true;
}

std::vector<Figure> Path::Take() {
    std::vector<Figure> figures = std::move(m_figures);
    // A moved-from vector's contents are unspecified, so Abort clears it, and also resets the
    // state and the open flag.
    Abort();
    return figures;
}

} // namespace gdi
