// The ghost preview's picture without its window: the zoomed and scrolled view of a pair, its
// composition with the mask tint, the scroll ranges, the round brush and the strokes.
#pragma once

#include "WinTypes.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"

#include <vector>

class CISImageEx;

constexpr int kGhostBarThickness = 13;
constexpr BYTE kGhostBorderGrey = 16;
constexpr int kGhostLineStep = 5;
constexpr int kGhostPageStep = 20;

// The n x n brush disc, 255 inside and 0 outside, centred on row and column b.
std::vector<BYTE> BuildBrushDisc(int n);
int BrushCentre(int n);       // b
int BrushRadiusSquare(int n); // q

// One composed display pixel from the pair's pixels: the 50 % blend, replaced by a tint of the
// reference by the mask value m of the current pair.
void GhostTint(const BYTE* a, const BYTE* b, BYTE* out);

// The points of one stroke segment from `from` to `to`: max(|dx|, |dy|, 1) steps, the last
// exactly at `to`.
std::vector<CPoint> StrokeSteps(const CPoint& from, const CPoint& to);

// Sets (paint) or clears (erase) the disc's pixels in the mask bytes (byte 3 of 4) of a
// width x height pair image, with the disc's column k and row j at image pixel
// (trunc(left + k), trunc(top + j)). Applied as one span per disc row.
void ApplyBrush(BYTE* pair, int width, int height, const std::vector<BYTE>& disc, int n,
                double left, double top, bool paint);

struct GhostView {
    CISImageEx* ImageA = nullptr;  // the reference pair; not owned
    CISImageEx* ImageB = nullptr;  // the current pair; not owned
    double Zoom = 1.0;             // image pixels per display pixel, never below 1
    int ScrollX = 0;               // display pixels; negative centres a small picture
    int ScrollY = 0;
    int RangeH = 0;
    int RangeV = 0;
    int DisplayWidth = 0;
    int DisplayHeight = 0;
    int BrushSize = 10;
    std::vector<BYTE> Brush = BuildBrushDisc(10);
    CPoint LastStroke{0, 0};
    int Changed = 0;  // set whenever a stroke touched the mask

    int ImageWidth() const;
    int ImageHeight() const;
    bool HasPicture() const { return ImageWidth() > 0 && ImageHeight() > 0; }
    bool HasDisplay() const { return DisplayWidth > 0 && DisplayHeight > 0; }

    void SetBrushSize(int n);
    // The image pixel a display pixel shows; false outside the picture.
    bool MapToImage(int x, int y, int& ix, int& iy) const;
    void UpdateScrollRanges();
    // Stores the position, clamped into the ranges, or centred along an axis without range.
    void SetScrollPosition(int x, int y);
    // Keeps the relative scroll position; the factor is raised to 1. False (zoom kept) for an
    // empty display or picture.
    bool SetZoom(double zoom);
    double FitZoom() const;  // 0 when there is nothing to fit
    // Line, page, thumb and tracking codes of a scroll bar; false for codes that change nothing.
    static bool ScrollStep(int code, int thumb, int maximum, int& position);

    // Composes the display (DisplayWidth x DisplayHeight x 3, rows top-down), all of it for an
    // empty rectangle, else the rectangle clamped to the display.
    void Compose(BYTE* display, CRect region) const;
    // One brush step in display coordinates; returns the display rectangle to recompose, empty
    // without a current pair.
    CRect PaintStroke(int x, int y, bool paint, bool cont);
};
