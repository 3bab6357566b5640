// The bump curve: five control points drawn as a cardinal spline into 256 bytes.
#include "hdr/CThreePointLut.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kEntries = 256;
// Gives about 99 samples per segment; LineTo fills the entries between samples.
constexpr double kStep = 1.0 / 99.0;

int ClampByte(int v)
{
    return std::clamp(v, 0, kEntries - 1);
}

// trunc that stays defined for any double (extreme amounts make huge heights).
int Trunc(double v)
{
    if (!(v > -1e9))
        return -1000000000;
    if (!(v < 1e9))
        return 1000000000;
    return static_cast<int>(v);
}

// trunc, pulled inward by half a unit when it falls off either end of the table.
int SnapIndex(double v)
{
    // Values beyond the limits skip the half-unit adjustment; LineTo clamps them to the table
    // anyway.
    if (!(v > -1e9) || !(v < 1e9))
        return Trunc(v);
    int i = static_cast<int>(v);
    // For example, 0.6 becomes 1 and 256.2 becomes 255. Heights pass through here as well as
    // positions.
    if (i < 1)
        i = static_cast<int>(v + 0.5);
    if (i >= kEntries)
        i = static_cast<int>(v - 0.5);
    return i;
}

}  // namespace

// The trailing parentheses zero the table, so Lookup returns 0 until a curve is set.
CThreePointLut::CThreePointLut() : m_table(new BYTE[kEntries]())
{
}

CThreePointLut::~CThreePointLut()
{
    delete[] m_table;
}

void CThreePointLut::SetCurve(double centre, double amount, double width)
{
    // With the width held to 1, half of it is at most 0.5, so the bump cannot spill over both ends
    // at once.
    const double w = std::min(width, 1.0);
    const double h = w / 2.0;
    const double k = amount / h;  // slope of the flanks
    const double c = centre;
    // Centre 0.1, amount 0.8 and width 0.4 give h = 0.2, slope 4 and edge 0.4: the curve falls to
    // 0 at x = 0.3, then rises from x = 0.9 to 0.4 at x = 1. Both ends share the edge height, so
    // the wrap has no jump.
    if (c - h < 0.0) {
        // The cut-off left flank continues at the right end.
        const double edge = k * (h - c);
        const double xs[5] = {0.0, c, c + h, 1.0 + c - h, 1.0};
        const double ys[5] = {edge, amount, 0.0, 0.0, edge};
        std::copy(xs, xs + 5, m_x);
        std::copy(ys, ys + 5, m_y);
    } else if (c + h > 1.0) {
        const double edge = k * (c + h - 1.0);
        const double xs[5] = {0.0, c + h - 1.0, c - h, c, 1.0};
        const double ys[5] = {edge, 0.0, 0.0, amount, edge};
        std::copy(xs, xs + 5, m_x);
        std::copy(ys, ys + 5, m_y);
    } else {
        const double xs[5] = {0.0, c - h, c, c + h, 1.0};
        const double ys[5] = {0.0, 0.0, amount, 0.0, 0.0};
        std::copy(xs, xs + 5, m_x);
        std::copy(ys, ys + 5, m_y);
    }
    DrawTable();
}

void CThreePointLut::DrawTable()
{
    // Each redraw starts from entry 0, which the first segment fills before LineTo reads it as a
    // starting value.
    m_lastIndex = 0;
    const double s = (1.0 - m_tension) / 2.0;
    float px[5], py[5];
    for (int i = 0; i < 5; ++i) {
        px[i] = static_cast<float>(m_x[i] * kEntries);
        // A height of 1.0 scales to 256, one above the largest byte, and is clamped to 255 on
        // writing.
        py[i] = static_cast<float>(m_y[i] * kEntries);
    }
    for (int i = 0; i < 4; ++i) {
        const int prev = i == 0 ? i : i - 1;
        const int next = i == 3 ? i + 1 : i + 2;
        if (i == 0)
            m_table[0] = static_cast<BYTE>(ClampByte(Trunc(py[0])));
        if (i == 3)
            m_table[kEntries - 1] = static_cast<BYTE>(ClampByte(Trunc(py[4])));
        for (double t = kStep; t <= 1.0; t += kStep) {
            const double t2 = t * t, t3 = t2 * t;
            const double b0 = s * (-t3 + 2.0 * t2 - t);
            const double b1 = (2.0 - s) * t3 + (s - 3.0) * t2 + 1.0;
            const double b2 = (s - 2.0) * t3 + (3.0 - 2.0 * s) * t2 + s * t;
            const double b3 = s * (t3 - t2);
            const double x = b0 * px[prev] + b1 * px[i] + b2 * px[i + 1] + b3 * px[next];
            const double y = b0 * py[prev] + b1 * py[i] + b2 * py[i + 1] + b3 * py[next];
            LineTo(SnapIndex(x), SnapIndex(y));
        }
    }
}

// Straight line in the table from the last index written to (position, value).
void CThreePointLut::LineTo(int position, int value)
{
    position = ClampByte(position);
    value = ClampByte(value);
    const int from = m_lastIndex;
    const int start = m_table[from];
    const int k = std::abs(position - from);
    // Several samples can fall on one entry; the first keeps its value, and k is never zero in the
    // division.
    if (k == 0)
        return;
    const double step = static_cast<double>(value - start) / k;
    for (int j = 0; j < k; ++j) {
        const int index = ClampByte(position < from ? from - j : from + j);
        // The offset is cut toward zero: going from 10 to 7 over two entries the step is -1.5, so
        // the loop writes 10 and 9, and the line after it writes 7.
        m_table[index] = static_cast<BYTE>(ClampByte(start + static_cast<int>(j * step)));
    }
    m_table[position] = static_cast<BYTE>(value);
    m_lastIndex = position;
}

double CThreePointLut::Lookup(double value, double low, double high) const
{
    double d = (value - low) / (high - low);
    // Also catches NaN, as when value, low and high are all equal, and gives the first entry.
    if (!(d >= 0.0))
        d = 0.0;
    if (d >= 1.0)
        return m_table[kEntries - 1];
    const double p = d * 255.0;
    // Capped at 254 so that k + 1 stays inside the table. At d = 0.5, p is 127.5 and the result
    // lies midway between entries 127 and 128.
    const int k = std::min(static_cast<int>(p), kEntries - 2);
    const double f = p - k;
    return m_table[k] + (m_table[k + 1] - m_table[k]) * f;
}
