// A curve through control points in 0..1, rasterised by a cardinal spline into a float table.
#pragma once

#include <vector>

class CArchive;

class CSplineCurve {
public:
    CSplineCurve() = default;
    ~CSplineCurve() = default;
    CSplineCurve(const CSplineCurve&) = delete;
    CSplineCurve& operator=(const CSplineCurve&) = delete;

    void SetTension(double tension) { m_tension = tension; }
    double GetTension() const { return m_tension; }
    void AddPoint(double x, double y);
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    // index -1 is the last point; 0.0 for any index without a point.
    double GetPointX(int index) const;
    double GetPointY(int index) const;
    void RemoveAll();
    // Sorts by x (stable) and pins the first point to x = 0 and the last to x = 1.
    void SortPoints();
    // Writes the curve into table[0..n-1]: index = x n, value = y n limited to 0..n-1.
    void Rasterize(float* table, int n);
    void DrawLine(float* table, int n, int index, float value);
    // Count (i32), tension (f64), then x and y (f64) per point.
    void Serialize(CArchive& ar);

private:
    struct Point {
        double x;
        double y;
    };
    const Point* PointAt(int index) const;

    std::vector<Point> m_points;
    double m_tension = 0.3;
    int m_lastIndex = 0;
};
