// The channel function of the integer HLS conversion with HLSMAX 360, evaluated in floats.
#include "hdr/tonemap/HueToRgbComponent.h"

// The hue is wrapped once only; the +30 is the integer form's rounding term (half of 60), kept.
float HueToRgbComponent(float m1, float m2, float hue)
{
    if (hue < 0)
        hue += 360;
    else if (hue > 360)
        hue -= 360;
    if (hue < 60)
        return m1 + ((m2 - m1) * hue + 30) / 60;
    if (hue < 180)
        return m2;
    if (hue < 240)
        return m1 + ((m2 - m1) * (240 - hue) + 30) / 60;
    return m1;
}
