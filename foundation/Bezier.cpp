#include "foundation/Bezier.h"

#include "foundation/CKepFloat.h"

#include <array>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <string>

namespace {
// Each arc is drawn as this many segments.
constexpr int32_t kCurveSteps = 8;
// A new corner this close to the last one in both coordinates (absolute differences below the
// value) hands its curved mark over to it.
constexpr int64_t kNearCorner = 4;

CKepFloat Power(CKepFloat base, int32_t exponent) {
    CKepFloat result(1);
    for (int32_t i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

// n! / (i! (n - i)!) as the product of (i + 1)..n divided by 1..(n - i), one step at a time.
CKepFloat Binomial(int32_t n, int32_t i) {
    CKepFloat result(1);
    for (int32_t factor = i + 1; factor <= n; ++factor)
        result *= CKepFloat(factor);
    for (int32_t divisor = 1; divisor <= n - i; ++divisor)
        result /= CKepFloat(divisor);
    return result;
}

// The point at t of the Bézier curve over the control points, by its Bernstein sum.
Bezier::Point CurvePoint(std::span<const Bezier::Point> controls, CKepFloat t) {
    const int32_t n = static_cast<int32_t>(controls.size()) - 1;
    CKepFloat x;
    CKepFloat y;
    for (int32_t i = 0; i <= n; ++i) {
        const CKepFloat weight = Binomial(n, i) * Power(t, i) * Power(CKepFloat(1) - t, n - i);
        x += weight * CKepFloat(controls[i].x);
        y += weight * CKepFloat(controls[i].y);
    }
    return {ToInt(x), ToInt(y)};
}

int32_t Midway(int32_t a, int32_t b) {
    return static_cast<int32_t>((int64_t{a} + b) / 2);
}
} // namespace

void Bezier::Clear() {
    m_points.clear();
    m_corners.clear();
}

void Bezier::Reserve(size_t corners) {
    m_corners.reserve(corners);
    m_points.reserve(corners * 5 / 4);
}

void Bezier::AddCorner(const KSPoint<int32_t>& point, bool curved) {
    if (m_corners.size() > 2) {
        Corner& last = m_corners.back();
        if (std::abs(int64_t{point.GetX()} - last.x) < kNearCorner &&
            std::abs(int64_t{point.GetY()} - last.y) < kNearCorner)
            last.curved = curved;
    }
    m_corners.push_back({point.GetX(), point.GetY(), curved});
}

void Bezier::AddScaledCorner(const KSPoint<int32_t>& point, int shift, bool curved) {
    if (shift < 0 || shift > 31)
        throw std::invalid_argument("Bezier corner shift must be 0 to 31, not " + std::to_string(shift));
    AddCorner({point.GetX() >> shift, point.GetY() >> shift}, curved);
}

void Bezier::Flush() {
    if (m_corners.empty())
        return;
    m_corners.push_back(m_corners.front());
    Build();
    m_corners.clear();
}

// The last corner is the copy of the first and only ends the last side.
void Bezier::Build() {
    for (size_t i = 0; i + 1 < m_corners.size(); ++i) {
        const Corner& corner = m_corners[i];
        const Corner& next = m_corners[i + 1];
        if (!corner.curved) {
            m_points.push_back({corner.x, corner.y});
            continue;
        }
        // Between two curved corners the arcs meet halfway along the side.
        const Point end =
            next.curved ? Point{Midway(corner.x, next.x), Midway(corner.y, next.y)} : Point{next.x, next.y};
        if (m_points.empty())
            m_points.push_back(end);
        else
            AppendCurve(m_points.back(), {corner.x, corner.y}, end);
    }
}

void Bezier::AppendCurve(Point start, Point control, Point end) {
    const std::array<Point, 3> controls{start, control, end};
    for (int32_t step = 0; step <= kCurveSteps; ++step) {
        const CKepFloat t = CKepFloat::FromRaw(step * CKepFloat::kOne / kCurveSteps);
        m_points.push_back(CurvePoint(controls, t));
    }
}
