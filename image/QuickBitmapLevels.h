// Level arithmetic of the display bitmaps: a byte plus hundredths per channel.
#pragma once

#include "WinTypes.h"

#include <cmath>

namespace quick_levels {

// NaN gives 0: it fails every comparison, so the test is written to catch it.
inline BYTE ClampByte(double v) { return !(v > 0.0) ? BYTE(0) : v >= 255.0 ? BYTE(255) : BYTE(v); }

// Byte and hundredths of a level; both truncated, each clamped to 0..255 on its own.
inline void Split(double level, BYTE& byte, BYTE& hundredths)
{
    const double whole = std::trunc(level);
    byte = ClampByte(whole);
    hundredths = ClampByte(std::trunc((level - whole) * 100.0));
}

inline double Level(BYTE byte, BYTE hundredths) { return byte + hundredths * 0.01; }

// 16-bit value: the level rounded to single precision, times 255 in single precision.
inline WORD To16(BYTE byte, BYTE hundredths)
{
    const float v = float(hundredths * 0.01 + byte) * 255.0f;
    return !(v > 0.0f) ? WORD(0) : v >= 65535.0f ? WORD(65535) : WORD(v);
}

inline void From16(WORD v, BYTE& byte, BYTE& hundredths)
{
    const float level = float(v * (1.0 / 255.0));
    const float whole = std::trunc(level);
    byte = ClampByte(whole);
    hundredths = ClampByte(std::trunc((double(level) - double(whole)) * 100.0));
}

}  // namespace quick_levels
