// A 256-entry byte curve shaped as a bump that wraps around the ends of the range.
#pragma once

#include "WinTypes.h"

class CThreePointLut {
public:
    CThreePointLut();
    virtual ~CThreePointLut();
    CThreePointLut(const CThreePointLut&) = delete;
    CThreePointLut& operator=(const CThreePointLut&) = delete;

    // centre, amount and width in 0..1 units; places the five points and redraws the table.
    void SetCurve(double centre, double amount, double width);
    // The table at value's place within low..high, interpolated between entries.
    double Lookup(double value, double low, double high) const;

    const BYTE* GetTable() const { return m_table; }
    double GetPointX(int index) const { return m_x[index]; }
    double GetPointY(int index) const { return m_y[index]; }

private:
    void DrawTable();
    void LineTo(int position, int value);

    BYTE* m_table;
    double m_tension = 0.1;
    double m_x[5] = {0.0, 0.25, 0.5, 0.75, 1.0};
    double m_y[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    int m_lastIndex = 0;
};
