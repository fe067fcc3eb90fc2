#pragma once

// A device context's path: the figures that drawing functions record between BeginPath and EndPath
// instead of drawing, in device coordinates as they were when recorded. SaveDC keeps it with the rest
// of the DC's state.

#include "platform/graphics/Figure.h"

#include <vector>

namespace gdi {

class Path {
public:
    // BeginPath: any earlier path is dropped.
    void Begin();
    // EndPath: false when no path is being recorded.
    bool End();
    void Abort();
    bool IsRecording() const { return m_state == State::Recording; }
    // Ended and not yet used by a fill, stroke or region.
    bool IsReady() const { return m_state == State::Ready; }

    // The next line starts a new figure.
    void MoveTo();
    // A line to `to`; a new figure starts at `from` unless one is open.
    void LineTo(SubpixelPoint from, SubpixelPoint to);
    // A whole figure of its own.
    void AddFigure(const Figure& figure);
    // CloseFigure: false when no figure is open.
    bool CloseFigure();
    // The figures of a ready path, which is then used up.
    std::vector<Figure> Take();

private:
    enum class State { None, Recording, Ready };

    State m_state = State::None;
    std::vector<Figure> m_figures;
    bool m_figureOpen = false;
};

} // namespace gdi
