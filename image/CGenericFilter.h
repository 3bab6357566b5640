// Filters of the two-pass scaler: a width and a value for each distance from the centre.
#pragma once

class CGenericFilter {
public:
    explicit CGenericFilter(double width) : m_width(width) {}
    virtual ~CGenericFilter() = default;
    virtual double Filter(double x) const = 0;
    double GetWidth() const { return m_width; }

protected:
    double m_width;
};

// Triangle of width 1: linear interpolation when enlarging, a tent average when shrinking.
class CBilinearFilter : public CGenericFilter {
public:
    CBilinearFilter() : CGenericFilter(1.0) {}
    double Filter(double x) const override
    {
        if (x < 0)
            x = -x;
        return x < m_width ? m_width - x : 0.0;
    }
};
