/*
 * Breaks figures into pixel runs and sorts them into dash and gap rectangles, which accumulate
 * over calls. AddFigure resets the pattern phase and hands pairs of neighbouring points to
 * AddSegment. That asks ClipSteps which steps can be seen, walks just those and closes a run
 * whenever the minor coordinate or the dash state changes. The phase links the segments of a
 * figure, so they must be added in drawing order.
 */
#include "platform/graphics/CosmeticStroke.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace gdi {

CosmeticStroke::CosmeticStroke(std::span<const int> dashes, const RECT& limit) : m_limit(limit) {
    bool dash = true;
    for (int length : dashes) {
        // One entry per pixel: lengths {3, 1} become dash, dash, dash, gap, so a step finds its
        // state by a plain modulo.
        m_pattern.insert(m_pattern.end(), static_cast<std::size_t>(length), dash);
        dash = !dash;
    }
}

void CosmeticStroke::AddFigure(const Figure& figure) {
    m_phase = 0;
    const std::size_t count = figure.points.size();
    // A closed figure gets one more segment, from the last point back to the first. The test on
    // count keeps an empty open figure from wrapping round to a huge unsigned number.
    const std::size_t segments = figure.closed ? count : count - (count > 0 ? 1 : 0);
    for (std::size_t i = 0; i < segments; ++i)
        AddSegment(ToPixel(figure.points[i]), ToPixel(figure.points[(i + 1) % count]));
}

void CosmeticStroke::AddSegment(POINT from, POINT to) {
    const std::int64_t dx = std::int64_t{to.x} - from.x;
    const std::int64_t dy = std::int64_t{to.y} - from.y;
    Axis x{from.x, dx < 0 ? -1 : 1, std::abs(dx), m_limit.left, m_limit.right};
    Axis y{from.y, dy < 0 ? -1 : 1, std::abs(dy), m_limit.top, m_limit.bottom};
    const bool xMajor = x.length >= y.length;
    const Axis& major = xMajor ? x : y;
    const Axis& minor = xMajor ? y : x;
    const std::int64_t steps = major.length;
    // Coinciding end points draw nothing and leave the phase alone; going on would divide by zero.
    if (steps == 0)
        return;
    // Step i lands k = floor((2·i·minor + bias) / (2·major)) pixels along the minor axis: the nearest
    // pixel, and at a half the one nearer the smaller coordinate.
    const std::int64_t bias = minor.sign > 0 ? major.length - 1 : major.length;
    std::int64_t first = 0;
    std::int64_t end = steps;
    ClipSteps(major, minor, bias, first, end);

    const std::int64_t twiceMajor = 2 * major.length;
    // The division places the walk directly at the first visible step. From there k * twiceMajor +
    // remainder stays equal to the numerator of step i.
    const std::int64_t numerator = 2 * first * minor.length + bias;
    std::int64_t k = numerator / twiceMajor;
    std::int64_t remainder = numerator % twiceMajor;
    // A run: steps from runStart on that keep the minor coordinate and the dash state.
    const auto dashAt = [this](std::int64_t step) {
        return m_pattern.empty() ||
               m_pattern[static_cast<std::size_t>((m_phase + step) % std::ssize(m_pattern))];
    };
    std::int64_t runStart = first;
    std::int64_t runK = k;
    bool runDash = dashAt(first);
    const auto finishRun = [&](std::int64_t runEnd) {
        // Rectangles need ascending, half-open edges. Going down from 10, steps 2 to 4 cover
        // pixels 8, 7 and 6, so the run is [6, 9).
        const std::int64_t from = major.start + major.sign * (major.sign > 0 ? runStart : runEnd - 1);
        const auto low = static_cast<LONG>(from);
        const auto high = static_cast<LONG>(from + (runEnd - runStart));
        const auto at = static_cast<LONG>(minor.start + minor.sign * runK);
        (runDash ? m_dashes : m_gaps)
            .push_back(xMajor ? RECT{low, at, high, at + 1} : RECT{at, low, at + 1, high});
    };
    for (std::int64_t i = first; i < end; ++i) {
        const bool dash = dashAt(i);
        if (k != runK || dash != runDash) {
            finishRun(i);
            runStart = i;
            runK = k;
            runDash = dash;
        }
        remainder += 2 * minor.length;
        // One subtraction is enough, since minor.length never exceeds major.length.
        if (remainder >= twiceMajor) {
            remainder -= twiceMajor;
            ++k;
        }
    }
    if (first < end)
        finishRun(end);
    // Counts the whole segment, clipped steps included, so the pattern does not shift with the
    // limit.
    m_phase += steps;
}

void CosmeticStroke::ClipSteps(const Axis& major, const Axis& minor, std::int64_t bias, std::int64_t& first,
                               std::int64_t& end) {
    // The steps whose coordinate along an axis lies in [low, high), as a range of offsets from start.
    const auto offsets = [](const Axis& axis) {
        // Going down from 10 with limits [0, 8), the offsets are [3, 11), which are pixels 7 to 0.
        return axis.sign > 0 ? std::pair{axis.low - axis.start, axis.high - axis.start}
                             : std::pair{axis.start - axis.high + 1, axis.start - axis.low + 1};
    };
    const auto [majorLow, majorHigh] = offsets(major);
    first = std::max(first, majorLow);
    end = std::min(end, majorHigh);
    const auto [minorLow, minorHigh] = offsets(minor);
    // The minor coordinate never changes here, so the segment is wholly in or out, and the
    // division below would be by zero.
    if (minor.length == 0) {
        if (minorLow > 0 || minorHigh <= 0)
            end = first;
        return;
    }
    // k reaches a value K from step ceil((2·major·K − bias) / (2·minor)) on.
    const auto firstStepReaching = [&](std::int64_t offset) {
        return CeilDiv(2 * major.length * offset - bias, 2 * minor.length);
    };
    // k never falls as the steps go on, so the steps inside the minor limits form one range. An
    // empty result may leave first above end, which the caller's loop and final test accept.
    first = std::max(first, firstStepReaching(minorLow));
    end = std::min(end, firstStepReaching(minorHigh));
}

} // namespace gdi
