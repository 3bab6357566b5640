// One colour of a colour set: a standard value that refreshes rewrite and a custom override
// (-1: none) that owners set and refreshes keep.
#pragma once

#include "WinTypes.h"

constexpr COLORREF kXTPColorNone = static_cast<COLORREF>(-1);

class CXTPColorValue {
public:
    CXTPColorValue() = default;
    explicit CXTPColorValue(COLORREF standard) : m_standard(standard) {}

    void SetStandardValue(COLORREF colour) { m_standard = colour; }
    void SetCustomValue(COLORREF colour) { m_custom = colour; }
    COLORREF GetStandardColor() const { return m_standard; }
    COLORREF GetCustomColor() const { return m_custom; }
    BOOL IsCustomValue() const { return m_custom != kXTPColorNone; }
    COLORREF GetColor() const { return m_custom != kXTPColorNone ? m_custom : m_standard; }
    operator COLORREF() const { return GetColor(); }
    // Assigning writes the standard value, as refreshes do.
    CXTPColorValue& operator=(COLORREF colour)
    {
        m_standard = colour;
        return *this;
    }

private:
    COLORREF m_standard = kXTPColorNone;
    COLORREF m_custom = kXTPColorNone;
};
