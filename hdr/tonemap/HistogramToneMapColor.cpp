// Colour part of the histogram tone mapping: primaries to XYZ, white balance in a sharpened
// cone space, and pulling out-of-gamut colours toward the grey of their brightness.
#include "hdr/tonemap/HistogramToneMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Builds the RGB-to-XYZ matrix for a set of primaries, shifts its white to equal x and y, and
// separately pulls colours back between two bounds. PrimariesToBalancedXyz chains the matrix
// steps: primaries first, then a white balance multiplied on the left if the white is off the
// reference. Matrices act on column vectors, so the factor applied first stands rightmost. No
// state is kept between calls.
constexpr float kWhiteTolerance = 1e-4f;
constexpr float kGamutMargin = 1e-4f;
constexpr float kReferenceWhite[2] = {1.0f / 3, 1.0f / 3};

// Each row sums to about 1, so equal R, G and B of 1 land on X = Y = Z = 1, the reference white.
const ColorMatrix kDefaultToXyz = {
    {0.51408315f, 0.32388875f, 0.1620281f},
    {0.26507413f, 0.67011464f, 0.064811245f},
    {0.024097648f, 0.12285435f, 0.853348f},
};
const ColorMatrix kSharpenedCone = {
    {1.2694f, -0.0988f, -0.1706f},
    {-0.8364f, 1.8006f, 0.0357f},
    {0.0297f, -0.0315f, 1.0018f},
};
const ColorMatrix kSharpenedConeInverse = {
    {0.8156f, 0.0472f, 0.1372f},
    {0.3791f, 0.5769f, 0.0440f},
    {-0.0123f, 0.0167f, 0.9955f},
};

void Copy(ColorMatrix out, const ColorMatrix in)
{
    // The size comes from the type because array parameters decay to pointers; sizeof(out) would
    // give a pointer's size.
    std::memcpy(out, in, sizeof(ColorMatrix));
}

// out must not be v: the first row's result would overwrite v[0] before the later rows read it.
void Apply(const ColorMatrix m, const float v[3], float out[3])
{
    for (int r = 0; r < 3; ++r)
        out[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
}

void WhiteXyz(float x, float y, float out[3])
{
    out[0] = x / y;
    out[1] = 1;
    out[2] = (1 - x - y) / y;
}

bool SameWhite(float x1, float y1, float x2, float y2)
{
    return std::fabs(x1 - x2) < kWhiteTolerance && std::fabs(y1 - y2) < kWhiteTolerance;
}

}  // namespace

void ColorMatrixProduct(ColorMatrix out, const ColorMatrix a, const ColorMatrix b)
{
    // The temporary lets out alias a or b, which the chained calls below rely on.
    ColorMatrix t;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t[r][c] = b[r][0] * a[0][c] + b[r][1] * a[1][c] + b[r][2] * a[2][c];
    Copy(out, t);
}

// Columns are the primaries' xyz scaled so that they add up to the white's XYZ (Y = 1),
// solved by Cramer's rule with the z row replaced by the sum row.
void PrimariesToXyzMatrix(ColorMatrix out, const ColorPrimaries& primaries)
{
    if (std::memcmp(&primaries, &DefaultPrimaries, sizeof(ColorPrimaries)) == 0) {
        Copy(out, kDefaultToXyz);
        return;
    }
    const float* p = primaries.xy;
    const double xr = p[0], yr = p[1], xg = p[2], yg = p[3], xb = p[4], yb = p[5];
    const double xw = p[6], yw = p[7];
    const double wx = xw / yw, wy = 1.0, ws = 1.0 / yw;  // white X, Y and X + Y + Z
    // Zero when the three primaries lie on one line, so they must form a triangle; yw must be
    // nonzero too.
    const double det = xr * (yg - yb) - xg * (yr - yb) + xb * (yr - yg);
    const double cr = (wx * (yg - yb) - xg * (wy - yb * ws) + xb * (wy - yg * ws)) / det;
    const double cg = (xr * (wy - yb * ws) - wx * (yr - yb) + xb * (yr * ws - wy)) / det;
    const double cb = (xr * (yg * ws - wy) - xg * (yr * ws - wy) + wx * (yr - yg)) / det;
    const double c[3] = {cr, cg, cb};
    const double xy[3][2] = {{xr, yr}, {xg, yg}, {xb, yb}};
    for (int j = 0; j < 3; ++j) {
        out[0][j] = (float)(xy[j][0] * c[j]);
        out[1][j] = (float)(xy[j][1] * c[j]);
        out[2][j] = (float)((1 - xy[j][0] - xy[j][1]) * c[j]);
    }
}

void WhiteBalanceMatrix(ColorMatrix out, float fromX, float fromY, float toX, float toY)
{
    // The stored inverse is rounded, so equal whites would otherwise give 0.99992 instead of 1 in
    // the first cell.
    if (SameWhite(fromX, fromY, toX, toY)) {
        const ColorMatrix identity = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        Copy(out, identity);
        return;
    }
    float wTo[3], wFrom[3], coneTo[3], coneFrom[3];
    WhiteXyz(toX, toY, wTo);
    WhiteXyz(fromX, fromY, wFrom);
    Apply(kSharpenedCone, wTo, coneTo);
    Apply(kSharpenedCone, wFrom, coneFrom);
    ColorMatrix d = {};
    // Scaling each cone channel by the ratio of the whites carries the source white onto the
    // target white.
    for (int k = 0; k < 3; ++k)
        d[k][k] = coneTo[k] / coneFrom[k];
    ColorMatrixProduct(out, kSharpenedCone, d);           // D x S
    ColorMatrixProduct(out, out, kSharpenedConeInverse);  // S^-1 x (D x S)
}

void PrimariesToBalancedXyz(ColorMatrix out, const ColorPrimaries& primaries)
{
    PrimariesToXyzMatrix(out, primaries);
    const float xw = primaries.xy[6], yw = primaries.xy[7];
    if (std::fabs(xw - kReferenceWhite[0]) > kWhiteTolerance ||
        std::fabs(yw - kReferenceWhite[1]) > kWhiteTolerance) {
        ColorMatrix balance;
        WhiteBalanceMatrix(balance, xw, yw, kReferenceWhite[0], kReferenceWhite[1]);
        ColorMatrixProduct(out, out, balance);
    }
}

int ClampToGamut(float colour[3], double brightness, int bounds, const float lower[3],
                 const float upper[3])
{
    if (bounds == 0)
        return 0;
    const double e = ((double)lower[0] + lower[1] + lower[2]) / 3;
    if ((bounds & 1) && brightness < e) {
        std::copy(lower, lower + 3, colour);
        return 1;
    }
    const double h = ((double)upper[0] + upper[1] + upper[2]) / 3;
    if ((bounds & 2) && brightness > h) {
        std::copy(upper, upper + 3, colour);
        return 2;
    }
    // Makes the mean of grey equal brightness. If only one bound is tested, t can leave 0 to 1 and
    // grey is extrapolated.
    const double t = h != e ? (brightness - e) / (h - e) : 0.0;
    double grey[3];
    for (int k = 0; k < 3; ++k)
        grey[k] = upper[k] * t + lower[k] * (1 - t);
    // The smallest factor wins, so one blend serves the channel furthest out. With bounds 3, lower
    // 0, upper 1, brightness 0.5 and colour (1.2, 0.3, 0), grey is 0.5 and s = 0.4999 / 0.7 =
    // 0.714, giving about (0.9999, 0.357, 0.143).
    double s = 1;
    int marks = 0;
    for (int k = 0; k < 3; ++k) {
        if ((bounds & 1) && colour[k] < lower[k]) {
            s = std::min(s, (lower[k] + kGamutMargin - grey[k]) / (colour[k] - grey[k]));
            marks |= 1;
        } else if ((bounds & 2) && colour[k] > upper[k]) {
            s = std::min(s, (upper[k] - kGamutMargin - grey[k]) / (colour[k] - grey[k]));
            marks |= 2;
        }
    }
    if (marks)
        for (int k = 0; k < 3; ++k)
            colour[k] = (float)(grey[k] * (1 - s) + colour[k] * s);
    return marks;
}
