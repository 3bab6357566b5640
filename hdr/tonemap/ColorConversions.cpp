// HSL and HSV conversions in floats: the integer HLS form (HLSMAX 360, RGBMAX 255) without truncation.
#include "hdr/tonemap/ToneMapFilters.h"

#include "hdr/tonemap/HueToRgbComponent.h"

#include <algorithm>
#include <cmath>

// Takes channels from 0 to 255 and gives values on a 360 scale. The integer form's rounding terms
// remain, so black has a lightness of 0.5 and white 360.5.
void RgbToHsl(float r, float g, float b, float& hue, float& lightness, float& saturation)
{
    const float mx = std::max(r, std::max(g, b));
    const float mn = std::min(r, std::min(g, b));
    lightness = ((mx + mn) * 360 + 255) / 510;
    // A grey has no hue; returning here also keeps the divisions by d below from dividing by zero.
    if (mx == mn) {
        saturation = 0;
        hue = 240;
        return;
    }
    if (lightness <= 180)
        saturation = ((mx - mn) * 360 + (mx + mn) / 2) / (mx + mn);
    else
        saturation = ((mx - mn) * 360 + (510 - mx - mn) / 2) / (510 - mx - mn);

    const float d = mx - mn;
    const float half = d / 2;
    // Each distance carries an extra 0.5 from half, which cancels in the differences that form the
    // hue.
    const float rd = ((mx - r) * 60 + half) / d;
    const float gd = ((mx - g) * 60 + half) / d;
    const float bd = ((mx - b) * 60 + half) / d;
    if (r == mx)
        hue = bd - gd;
    else if (g == mx)
        hue = 120 + rd - bd;
    else
        hue = 240 + gd - rd;
    // Red as maximum with more blue than green goes negative: 255, 0, 128 gives about -30, which
    // becomes 330.
    if (hue < 0)
        hue += 360;
    if (hue > 360)
        hue -= 360;
}

void HslToRgb(float hue, float lightness, float saturation, float& r, float& g, float& b)
{
    if (saturation == 0) {
        r = g = b = lightness * 255 / 360;
        return;
    }
    const float m2 = lightness <= 180 ? (lightness * (360 + saturation) + 180) / 360
                                      : lightness + saturation - (lightness * saturation + 180) / 360;
    const float m1 = 2 * lightness - m2;
    // The three channels read the same curve 120 degrees apart. The shifted hues are not wrapped
    // here and can lie outside 0 to 360.
    r = (HueToRgbComponent(m1, m2, hue + 120) * 255 + 180) / 360;
    g = (HueToRgbComponent(m1, m2, hue) * 255 + 180) / 360;
    b = (HueToRgbComponent(m1, m2, hue - 120) * 255 + 180) / 360;
}

void HsvToRgb(float hue, float s, float v, float& r, float& g, float& b)
{
    if (s == 0) {
        r = g = b = v;
        return;
    }
    // The whole part picks one of the 60-degree sectors, and the fraction drives the rising or
    // falling channel. Hue 90 with s and v of 1 gives sector 1 and f = 0.5, hence 0.5, 1, 0.
    const float h = hue / 60;
    const int i = (int)h;
    const float f = h - i;
    const float p = (1 - s) * v;
    const float q = (1 - f * s) * v;
    const float t = (1 - (1 - f) * s) * v;
    switch (i) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
}
