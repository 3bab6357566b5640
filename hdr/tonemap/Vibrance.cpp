// The three vibrance operators: each lifts weak colours more than strong ones.
#include "hdr/tonemap/ToneMapFilters.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kInvSqrt2Pi = 0.3989422804014328;

}  // namespace

// Saturation gains most around 0.5: greys and pure colours barely move.
void VibranceSoft(double amount, float& r, float& g, float& b)
{
    const float R = r * 255, G = g * 255, B = b * 255;
    const float mx = std::max(R, std::max(G, B));
    const float mn = std::min(R, std::min(G, B));
    const float d = mx - mn;
    const float s = mx == 0 ? 0.0f : d / mx;
    float hue = 0;
    if (d != 0) {
        if (R == mx)
            hue = (G - B) / d;
        else if (G == mx)
            hue = (B - R) / d + 2;
        else
            hue = (R - G) / d + 4;
        hue *= 60;
        if (hue < 0)
            hue += 360;
    }
    const double z = 10.0 * s - 5.0;
    const float newS = (float)(s + 1.25 * amount * std::exp(-z * z / 2) * kInvSqrt2Pi);
    float nr, ng, nb;
    HsvToRgb(hue, newS, mx, nr, ng, nb);
    r = nr / 255;
    g = ng / 255;
    b = nb / 255;
}

// Pushes each channel away from the mean of the other two; greys stay.
void VibranceMedium(float amount, float& r, float& g, float& b)
{
    const float k = 150 * amount;
    const float den = 2 * (255 - k);
    if (!(den > 0))
        return;
    const float nr = (510 * r - k * (g + b)) / den;
    const float ng = (510 * g - k * (r + b)) / den;
    const float nb = (510 * b - k * (r + g)) / den;
    r = std::clamp(nr, 0.0f, 1.0f);
    g = std::clamp(ng, 0.0f, 1.0f);
    b = std::clamp(nb, 0.0f, 1.0f);
}

// The largest channel stays; the others fall towards 0 by a power of their ratio to it.
void VibranceHyper(float amount, float& r, float& g, float& b)
{
    float c[3] = {r * 255, g * 255, b * 255};
    const float e = 1 + 4 * amount;
    int top = 0;
    if (c[1] > c[top])
        top = 1;
    if (c[2] > c[top])
        top = 2;
    const float largest = c[top];
    if (largest == 0)
        return;
    for (int i = 0; i < 3; ++i)
        if (i != top)
            c[i] = largest * std::pow(c[i] / largest, e);
    r = c[0] / 255;
    g = c[1] / 255;
    b = c[2] / 255;
}

void ApplyVibrance(int mode, float amount, float& r, float& g, float& b)
{
    if (!(amount > 0))
        return;
    if (mode == kVibranceSofter)
        VibranceSoft(amount, r, g, b);
    else if (mode == kVibranceHyper)
        VibranceHyper(amount, r, g, b);
    else
        VibranceMedium(amount, r, g, b);
}
