// Distances, thresholds and the two contrast corrections of the colour table.
#include "toolkit/common/XTPColorContrast.h"

#include "toolkit/common/CXTPColorManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Upper ends of the scaled channels, which ToChannel maps to 255. Green spans the widest range and
// so weighs most in a distance, blue least.
constexpr float kRedScale = 195.0f, kGreenScale = 390.0f, kBlueScale = 65.0f;

XTPScaledColor Scaled(COLORREF c)
{
    return {static_cast<float>(CXTPColorManager::ScaledRed(c)),
            static_cast<float>(CXTPColorManager::ScaledGreen(c)),
            static_cast<float>(CXTPColorManager::ScaledBlue(c))};
}

// Mirrors the space so that white becomes the origin; applying it twice gives the colour back.
XTPScaledColor Inverted(XTPScaledColor c)
{
    return {kRedScale - c.r, kGreenScale - c.g, kBlueScale - c.b};
}

float Dot(XTPScaledColor a, XTPScaledColor b)
{
    return a.r * b.r + a.g * b.g + a.b * b.b;
}

int ToChannel(float v, float scale)
{
    // Adding 0.5 rounds to the nearest step: 97.5 on the red scale is 127.5 and becomes 128.
    return std::clamp(static_cast<int>(v * 255.0f / scale + 0.5f), 0, 255);
}

COLORREF FromScaled(XTPScaledColor c)
{
    // The corrections may end outside the colour range, so each channel is cut to its scale first.
    c.r = std::clamp(c.r, 0.0f, kRedScale);
    c.g = std::clamp(c.g, 0.0f, kGreenScale);
    c.b = std::clamp(c.b, 0.0f, kBlueScale);
    return RGB(ToChannel(c.r, kRedScale), ToChannel(c.g, kGreenScale), ToChannel(c.b, kBlueScale));
}

float Brightness(COLORREF c)
{
    return CXTPColorManager::ColorDistance(c, 0);
}

}  // namespace

float CXTPColorManager::ColorDistanceSquared(COLORREF a, COLORREF b)
{
    const double dr = ScaledRed(a) - ScaledRed(b);
    const double dg = ScaledGreen(a) - ScaledGreen(b);
    const double db = ScaledBlue(a) - ScaledBlue(b);
    return static_cast<float>(dr * dr + dg * dg + db * db);
}

float CXTPColorManager::ColorDistance(COLORREF a, COLORREF b)
{
    return std::sqrt(ColorDistanceSquared(a, b));
}

// Dark colours need more distance: the factor falls from 2 at brightness 0 to 1 at 220 and above.
// Brightness 110 with distance 80 gives 1.5 * 80 = 120. Fractions of both arguments are dropped.
float CXTPColorManager::ContrastThreshold(float brightness, float distance)
{
    const int b = static_cast<int>(brightness);
    const int d = static_cast<int>(distance);
    return (2.0f - static_cast<float>(std::min(b, 220)) / 220.0f) * static_cast<float>(d);
}

BOOL CXTPColorManager::ColorsDiffer(COLORREF a, COLORREF b, BOOL useThreshold, float distance)
{
    const float t = useThreshold ? ContrastThreshold(Brightness(a), distance) : distance;
    // Comparing squares saves the root. A distance equal to the threshold does not count as
    // different.
    return ColorDistanceSquared(a, b) > t * t;
}

COLORREF CXTPColorManager::LimitContrast(COLORREF a, COLORREF b, float distance)
{
    const float d = ColorDistance(a, b);
    // Equal colours have no direction to move along, and d is a divisor below.
    if (d <= 0.0f)
        return b;
    const float t = ContrastThreshold(Brightness(a), distance);
    // The share of the way from b to a that leaves them t apart: d 200 and t 150 give 0.25.
    const float f = (d - t) / d;
    const XTPScaledColor sa = Scaled(a), sb = Scaled(b);
    return FromScaled(
        {sb.r + f * (sa.r - sb.r), sb.g + f * (sa.g - sb.g), sb.b + f * (sa.b - sb.b)});
}

XTPScaledColor XTPEnsureContrastPoint(XTPScaledColor a, XTPScaledColor b, float t, bool inverted)
{
    if (inverted) {
        a = Inverted(a);
        b = Inverted(b);
    }
    // The floor keeps a black b, or a white one when inverted, from dividing by zero; the result
    // is then b itself.
    const float n = std::max(std::sqrt(Dot(b, b)), 0.001f);
    const float ab = Dot(a, b);
    const float p = ab / (n * n);
    // The vector from a to the foot of its perpendicular on b's ray; its length tells whether the
    // sphere of radius t around a meets the ray.
    const XTPScaledColor e = {p * b.r - a.r, p * b.g - a.g, p * b.b - a.b};
    // Rounding can leave the radicand just below 0 when the ray only grazes the sphere.
    const float s = std::sqrt(std::max(t * t - Dot(e, e), 0.0f));
    // Distance along the ray to the nearer crossing. For a (0, 100, 0), b (0, 50, 0) and t 30 it
    // is 100 - 30 = 70, giving (0, 70, 0).
    const float k = ab / n - s;
    XTPScaledColor r = {b.r * k / n, b.g * k / n, b.b * k / n};
    return inverted ? Inverted(r) : r;
}

COLORREF CXTPColorManager::EnsureContrast(COLORREF a, COLORREF b, float distance)
{
    const float ba = Brightness(a);
    const float t = ContrastThreshold(ba, distance);
    const float bb = Brightness(b);
    // Working from white puts the result on the bright side of a. That is chosen when b is
    // brighter and a leaves room for t above it, or when b is not brighter but a is too near black
    // to go darker.
    const bool inverted = (bb > ba && ba <= 442.0f - t) || (bb <= ba && ba <= t);
    return FromScaled(XTPEnsureContrastPoint(Scaled(a), Scaled(b), t, inverted));
}
