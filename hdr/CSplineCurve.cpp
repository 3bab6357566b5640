// The curve model: points, sorting, rasterisation and archive form.
#include "hdr/CSplineCurve.h"

#include "platform/base/CArchive.h"
#include "platform/base/CException.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// trunc that stays defined for any double.
int Trunc(double v)
{
    // The negated test also catches NaN, which lands on the lower limit; converting NaN or an
    // out-of-range double to int would be undefined.
    if (!(v > -2e9))
        return -2000000000;
    if (!(v < 2e9))
        return 2000000000;
    return static_cast<int>(v);
}

float ClampValue(float v, int n)
{
    // NaN fails the comparison and becomes 0, so what goes into the table stays within 0..n - 1.
    return v >= 0.0f ? std::min(v, static_cast<float>(n - 1)) : 0.0f;
}

// Orders by x; a point without a number sorts last.
double SortKey(double x)
{
    // NaN compares false with everything, which would break the strict ordering that stable_sort
    // requires.
    return std::isnan(x) ? HUGE_VAL : x;
}

}  // namespace

void CSplineCurve::AddPoint(double x, double y)
{
    m_points.push_back({x, y});
}

// The pointer leads into m_points, so it must not be kept across a call that adds, removes or
// sorts points.
const CSplineCurve::Point* CSplineCurve::PointAt(int index) const
{
    if (index == -1)
        return m_points.empty() ? nullptr : &m_points.back();
    if (index < 0 || index >= GetPointCount())
        return nullptr;
    return &m_points[index];
}

double CSplineCurve::GetPointX(int index) const
{
    const Point* p = PointAt(index);
    return p ? p->x : 0.0;
}

double CSplineCurve::GetPointY(int index) const
{
    const Point* p = PointAt(index);
    return p ? p->y : 0.0;
}

void CSplineCurve::RemoveAll()
{
    m_points.clear();
}

void CSplineCurve::SortPoints()
{
    std::stable_sort(m_points.begin(), m_points.end(),
                     [](const Point& a, const Point& b) { return SortKey(a.x) < SortKey(b.x); });
    // Pinning overwrites the stored x: points at 0.2, 0.5 and 0.9 become 0, 0.5 and 1. A lone
    // point keeps its x.
    if (m_points.size() >= 2) {
        m_points.front().x = 0.0;
        m_points.back().x = 1.0;
    }
}

// The line starts from the value already in table[m_lastIndex], so that entry must be filled
// before the first call; Rasterize does this through table[0].
void CSplineCurve::DrawLine(float* table, int n, int index, float value)
{
    index = std::clamp(index, 0, n - 1);
    value = ClampValue(value, n);
    const int from = m_lastIndex;
    const float start = table[from];
    const int k = std::abs(index - from);
    // A repeated index keeps the value it has, and the division below never sees zero.
    if (k == 0)
        return;
    const float step = (value - start) / static_cast<float>(k);
    for (int j = 0; j < k; ++j) {
        int position = index < from ? from - j : from + j;
        position = std::max(std::clamp(position, 0, n - 1), from);
        table[position] = ClampValue(start + static_cast<float>(j) * step, n);
    }
    // The end is written apart from the loop, so it gets the exact value. From index 10 (value 4)
    // to index 14 (value 8) the step is 1: the loop writes 4, 5, 6, 7 and this line writes 8.
    table[index] = value;
    m_lastIndex = index;
}

void CSplineCurve::Rasterize(float* table, int n)
{
    SortPoints();
    const int p = GetPointCount();
    m_lastIndex = 0;
    int b = 0;
    if (p < 2 || n < 1)
        return;
    const double s0 = (1.0 - m_tension) / 2.0;
    const int steps = -1 - static_cast<int>(-0.3 * n);
    const double dt = 1.0 / steps;
    std::vector<float> xs(p), ys(p);
    for (int i = 0; i < p; ++i) {
        xs[i] = static_cast<float>(m_points[i].x * n);
        ys[i] = static_cast<float>(m_points[i].y * n);
    }
    for (int i = 0; i + 1 < p; ++i) {
        // Equal rounded heights make a straight segment.
        const double s = Trunc(ys[i + 1] + 0.5) == Trunc(ys[i] + 0.5) ? 0.0 : s0;
        // The curve's ends serve as their own outer neighbours. With three points, the first
        // segment uses points 0, 0, 1, 2 and the second 0, 1, 2, 2.
        const int prev = i == 0 ? i : i - 1;
        const int next = i + 2 < p ? i + 2 : i + 1;
        // Set before the last segment is traced, so the final entry holds the last height even if
        // the samples stop short of it.
        if (i + 2 == p)
            table[n - 1] = ClampValue(ys[i + 1], n);
        if (i == 0)
            table[0] = ClampValue(ys[0], n);
        const int end = Trunc(xs[i + 1]);
        for (double t = dt; t <= 1.0; t += dt) {
            const double t2 = t * t, t3 = t2 * t;
            // The four weights add up to 1 for any t, and at t = 1 only b2 remains, so the curve
            // passes through its points. With s = 0 the outer neighbours drop out.
            const double b0 = s * (-t3 + 2.0 * t2 - t);
            const double b1 = (2.0 - s) * t3 + (s - 3.0) * t2 + 1.0;
            const double b2 = (s - 2.0) * t3 + (3.0 - 2.0 * s) * t2 + s * t;
            const double b3 = s * (t3 - t2);
            const float x = static_cast<float>(b0 * xs[prev] + b1 * xs[i] + b2 * xs[i + 1] +
                                               b3 * xs[next]);
            const float y = static_cast<float>(b0 * ys[prev] + b1 * ys[i] + b2 * ys[i + 1] +
                                               b3 * ys[next]);
            int l = Trunc(x);
            // Near the left end the position is rounded instead of truncated: 0.6 goes to entry 1,
            // 0.4 to entry 0.
            if (l < 1)
                l = Trunc(x + 0.5);
            if (l >= n)
                l = Trunc(x - 0.5);
            // The lower bound b stops a curve that bends back from redrawing earlier entries; end
            // stops an overshoot from running into the next segment.
            l = std::min(std::max(l, b), end);
            b = l;
            DrawLine(table, n, l, y);
        }
    }
}

void CSplineCurve::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_points.size());
        ar << m_tension;
        for (const Point& p : m_points)
            ar << p.x << p.y;
        return;
    }
    // Read into temporaries and take them only when the archive held them all, so a short or
    // broken archive leaves the curve as it was.
    int32_t count = 0;
    double tension = 0.0;
    ar >> count;
    ar >> tension;
    if (!std::isfinite(tension))
        AfxThrowArchiveException(CArchiveException::badIndex);
    // Growing point by point means a false count reserves no memory in advance; a zero or negative
    // count gives an empty curve.
    std::vector<Point> points;
    for (int32_t i = 0; i < count; ++i) {
        Point p{};
        ar >> p.x >> p.y;
        // The curve editors work in the unit square.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            AfxThrowArchiveException(CArchiveException::badIndex);
        // The finite check has to come first, because clamp lets NaN through.
        p.x = std::clamp(p.x, 0.0, 1.0);
        p.y = std::clamp(p.y, 0.0, 1.0);
        points.push_back(p);
    }
    m_points.swap(points);
    m_tension = tension;
}
