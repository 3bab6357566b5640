// The two-axis pad's picture: a shaded sphere lit from the position, or a flat colour field with
// a crosshair, rendered into the pad's own 32-bit image. Not a window; the owner draws it.
#pragma once

#include "WinTypes.h"

#include <vector>

class CDC;

class CBlackXYSliderInline {
public:
    CBlackXYSliderInline();
    virtual ~CBlackXYSliderInline();
    CBlackXYSliderInline(const CBlackXYSliderInline&) = delete;
    CBlackXYSliderInline& operator=(const CBlackXYSliderInline&) = delete;

    void SetSize(int width, int height);
    void AddColorPoint(int x, int y, COLORREF color);
    // Clamps to the ranges, stores and renders at the pad size.
    void SetXY(int x, int y);
    // Windows build: background, frame, image and, in flat mode, the crosshair and marker.
    void Draw(CDC* dc, int left, int top, int width, int height);

    // The colour of the position in the red-green-blue triangle.
    COLORREF PositionColor() const;
    // The blend of the colour points at (x, y) over the background.
    COLORREF BlendAt(int x, int y) const;
    // Where the crosshair crosses inside the given inner rectangle.
    POINT MarkerPoint(const RECT& inner) const;
    void Render(int width, int height);

    int GetImageWidth() const { return m_imageWidth; }
    int GetImageHeight() const { return m_imageHeight; }
    // Blue, green, red, unused; bottom-up rows as the header describes.
    const BYTE* GetImage() const { return m_image.empty() ? nullptr : m_image.data(); }
    const BITMAPINFOHEADER& GetImageHeader() const { return m_header; }
    RECT GetInnerRect() const { return m_inner; }

    BOOL m_sphere = 1;
    BOOL m_enabled = 1;
    BOOL m_crosshair = 1;
    COLORREF m_lightColor = RGB(151, 70, 70);
    COLORREF m_highlightColor = RGB(255, 255, 255);
    COLORREF m_backgroundColor = RGB(16, 17, 20);
    BOOL m_positionColor = 0;
    int m_xMin = 0, m_xMax = 255, m_yMin = 0, m_yMax = 255;
    int m_x = 128, m_y = 128;
    double m_xValue = 128, m_yValue = 128;
    double m_diffuseWeight = 0.6, m_highlightWeight = 0.7;

private:
    COLORREF Shade(double x, double y, double z, COLORREF base) const;
    void BuildColorMap();

    int m_imageWidth = 0, m_imageHeight = 0;
    BITMAPINFOHEADER m_header{};
    std::vector<BYTE> m_image;
    int m_pointCount = 0;
    int m_pointX[10] = {}, m_pointY[10] = {};
    COLORREF m_pointColor[10] = {};
    std::vector<BYTE> m_colorMap;  // red, green, blue per pixel, computation rows from the top
    int m_mapWidth = 0, m_mapHeight = 0;
    int m_padWidth = 100, m_padHeight = 100;
    RECT m_inner{0, 0, 0, 0};
};
