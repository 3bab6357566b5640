/*
 * Computes the pad's picture in memory, with no window or device context. SetXY stores a clamped
 * position and renders at the size last given to SetSize. Render allocates the image when its size
 * changes and blends the colour points into a map at that moment, then shades it sample by sample
 * through Shade. Colour points therefore have to be added before the first render at a size, since
 * later renders at that size reuse the map.
 */
#include "ui/controls/CBlackXYSliderInline.h"

#include <algorithm>
#include <cmath>

CBlackXYSliderInline::CBlackXYSliderInline() = default;
CBlackXYSliderInline::~CBlackXYSliderInline() = default;

void CBlackXYSliderInline::SetSize(int width, int height)
{
    m_padWidth = width;
    m_padHeight = height;
}

void CBlackXYSliderInline::AddColorPoint(int x, int y, COLORREF color)
{
    // The arrays hold ten points; a further one is dropped without telling the caller.
    if (m_pointCount >= 10)
        return;
    m_pointX[m_pointCount] = x;
    m_pointY[m_pointCount] = y;
    m_pointColor[m_pointCount] = color;
    ++m_pointCount;
}

void CBlackXYSliderInline::SetXY(int x, int y)
{
    // std::clamp needs each minimum to be no greater than its maximum, so the ranges must be in
    // order before this call.
    m_x = std::clamp(x, m_xMin, m_xMax);
    m_y = std::clamp(y, m_yMin, m_yMax);
    m_xValue = m_x;
    m_yValue = m_y;
    Render(m_padWidth, m_padHeight);
}

COLORREF CBlackXYSliderInline::PositionColor() const
{
    // Uses the raw position limited to 0..255, not scaled from the ranges. Each channel falls off
    // linearly with the distance from its corner and is zero from 255 on: at (0, 255) red has
    // distance 0 and gives 255, green has 284 and blue 255, so the result is pure red.
    const int x = std::clamp(m_x, 0, 255), y = std::clamp(m_y, 0, 255);
    auto channel = [&](int cx, int cy) {
        const int d = static_cast<int>(std::sqrt(double((x - cx) * (x - cx) + (y - cy) * (y - cy))));
        const double w = std::max(0.0, 1 - d / 255.0);
        return static_cast<int>(std::min(255.0, 255 * w));
    };
    return RGB(channel(0, 255), channel(127, 0), channel(255, 255));
}

COLORREF CBlackXYSliderInline::BlendAt(int x, int y) const
{
    int d[10];
    int largest = 0, sum = 0;
    for (int j = 0; j < m_pointCount; ++j) {
        const double dx = x - m_pointX[j], dy = y - m_pointY[j];
        d[j] = static_cast<int>(std::sqrt(dy * dy + dx * dx));
        largest = std::max(largest, d[j]);
        sum += d[j];
    }
    int c[3] = {GetRValue(m_backgroundColor), GetGValue(m_backgroundColor), GetBValue(m_backgroundColor)};
    // Every point on the sample: the weights are all zero, so nothing is added.
    if (sum > 0) {
        // The weight is (largest - distance) / sum, so the farthest point adds nothing. Distances
        // 100 and 300 give 200 / 400 = 0.5 and 0.
        for (int j = 0; j < m_pointCount; ++j) {
            const int p[3] = {GetRValue(m_pointColor[j]), GetGValue(m_pointColor[j]), GetBValue(m_pointColor[j])};
            for (int o = 0; o < 3; ++o)
                c[o] = static_cast<int>(c[o] + p[o] * double(largest - d[j]) / sum);
        }
    }
    for (int& v : c)
        v = std::min(v, 255);
    return RGB(c[0], c[1], c[2]);
}

void CBlackXYSliderInline::BuildColorMap()
{
    m_mapWidth = m_imageWidth;
    m_mapHeight = m_imageHeight;
    m_colorMap.assign(size_t(m_mapWidth) * m_mapHeight * 3, 0);
    for (int i = 0; i < m_mapHeight; ++i)
        for (int k = 0; k < m_mapWidth; ++k) {
            // Colour points live in a 0..255 square whatever the image size: column 44 of 88
            // samples x = 127.
            const COLORREF c = BlendAt(static_cast<int>(double(k) / m_mapWidth * 255),
                                       static_cast<int>(double(i) / m_mapHeight * 255));
            BYTE* p = &m_colorMap[(size_t(i) * m_mapWidth + k) * 3];
            p[0] = GetRValue(c);
            p[1] = GetGValue(c);
            p[2] = GetBValue(c);
        }
}

COLORREF CBlackXYSliderInline::Shade(double x, double y, double z, COLORREF base) const
{
    // Both angles run from about -0.87 to 0.87 radians, and mid-range points the light straight at
    // the viewer. At the lowest m_y, ly is negative, which lights the upper part because y grows
    // downward. The max keeps an empty range from dividing by zero.
    const double a = ((double(m_x) - m_xMin) / std::max(1, m_xMax - m_xMin) - 0.5) * 1.745329252;
    const double e = (1 - (double(m_y) - m_yMin) / std::max(1, m_yMax - m_yMin) - 0.5) * 1.745329252;
    const double lx = std::sin(a) * std::cos(e), ly = -std::sin(e), lz = std::cos(a) * std::cos(e);
    const double diffuse = std::max(0.0, lx * x + ly * y + lz * z);
    double nx = x, ny = y, nz = z;
    // The highlight on the sphere uses a flatter normal than the diffuse light; z is recomputed to
    // keep its length at 1.
    if (m_sphere) {
        nx = 2 * x / 3;
        ny = 2 * y / 3;
        nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
    }
    // This is the z part of the light's reflection about the normal, so it peaks where the light
    // bounces straight at the viewer.
    const double r = std::max(0.0, 2 * (nx * lx + ny * ly + nz * lz) * nz - lz);
    double highlight = r;
    // Raises r to the sixth power, dropping to zero once below 0.01: r = 0.5 ends at about 0.016,
    // while r = 0.4 ends at 0.
    for (int k = 0; k < 5; ++k) {
        highlight *= r;
        if (highlight < 0.01) {
            highlight = 0;
            break;
        }
        highlight = std::min(highlight, 2.0);
    }
    // Fixed point in 1/256 steps: full diffuse light at weight 0.6 gives 153, so light red 151
    // over base 16 becomes (153 * 151 + 16 * 256) >> 8 = 106.
    const int fd = static_cast<int>(diffuse * m_diffuseWeight * 256);
    const int fs = static_cast<int>(highlight * m_highlightWeight * 256);
    auto channel = [&](int light, int high, int b) {
        return std::min(255, (fd * light + fs * high + b * 256) >> 8);
    };
    return RGB(channel(GetRValue(m_lightColor), GetRValue(m_highlightColor), GetRValue(base)),
               channel(GetGValue(m_lightColor), GetGValue(m_highlightColor), GetGValue(base)),
               channel(GetBValue(m_lightColor), GetBValue(m_highlightColor), GetBValue(base)));
}

void CBlackXYSliderInline::Render(int width, int height)
{
    if (!m_enabled)
        return;
    if (m_positionColor)
        m_lightColor = PositionColor();
    // Leaves six pixels on each side, the offset at which Draw places the image.
    const int W = width - 12, H = height - 12;
    if (m_image.empty() || W != m_imageWidth || H != m_imageHeight) {
        m_image.clear();
        m_imageWidth = W;
        m_imageHeight = H;
        m_header = BITMAPINFOHEADER{};
        if (W > 0 && H > 0) {
            m_image.assign(size_t(W) * H * 4, 0);
            m_header.biSize = sizeof(BITMAPINFOHEADER);
            m_header.biWidth = W;
            m_header.biHeight = H;
            m_header.biPlanes = 1;
            m_header.biBitCount = 32;
            if (m_pointCount > 0)
                BuildColorMap();
        }
    }
    if (H <= 0 || W <= 0)
        return;
    // Images of 20 or 21 pixels would give a zero radius; 1 keeps the division defined.
    const int rx = m_sphere ? std::max(1, W / 2 - 10) : W;
    // At W = 88 the sphere's radius is 34, so x starts at -1.29 and the corners fall off the
    // sphere with z = 0. Flat mode divides by the full size, which keeps z above zero.
    const int ry = m_sphere ? std::max(1, H / 2 - 10) : H;
    // The size check keeps the index into the map within its rows.
    const bool map = !m_colorMap.empty() && m_mapWidth == W && m_mapHeight == H;
    for (int j = 0; j < H; j += 2) {
        for (int k = 0; k < W; k += 2) {
            const double y = double(j - H / 2) / ry, x = double(k - W / 2) / rx;
            const double z = std::sqrt(std::max(0.0, 1 - x * x - y * y));
            COLORREF base = m_backgroundColor;
            if (map) {
                const BYTE* m = &m_colorMap[(size_t(j) * W + k) * 3];
                base = RGB(m[0], m[1], m[2]);
            }
            const COLORREF c = Shade(x, y, z, base);
            int bgr[3] = {GetBValue(c), GetGValue(c), GetRValue(c)};
            // Pixels off the sphere, and the whole flat field, get a checkerboard of ten-pixel
            // squares: 250 becomes 237 or, after clamping, 255.
            if (z == 0 || !m_sphere) {
                const double f = ((j / 10 + k / 10) % 2 == 0) ? 0.95 : 1.05;
                for (int& v : bgr)
                    v = std::clamp(static_cast<int>(v * f), 0, 255);
            }
            // One shaded sample fills a 2 x 2 block; the bounds cut the block at an odd last row
            // or column.
            for (int dj = 0; dj < 2 && j + dj < H; ++dj)
                for (int dk = 0; dk < 2 && k + dk < W; ++dk) {
                    // Computation row 0 is the picture's top row; the image is bottom-up.
                    BYTE* p = &m_image[(size_t(H - 1 - (j + dj)) * W + (k + dk)) * 4];
                    p[0] = BYTE(bgr[0]);
                    p[1] = BYTE(bgr[1]);
                    p[2] = BYTE(bgr[2]);
                }
        }
    }
}

POINT CBlackXYSliderInline::MarkerPoint(const RECT& inner) const
{
    const double fx = (double(m_x) - m_xMin) / std::max(1, m_xMax - m_xMin);
    const double fy = (double(m_y) - m_yMin) / std::max(1, m_yMax - m_yMin);
    return {static_cast<LONG>(fx * (inner.right - inner.left) + inner.left),
            static_cast<LONG>(fy * (inner.bottom - inner.top) + inner.top)};
}
