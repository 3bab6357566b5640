// The histogram windows' portable half: smoothing the owner's count arrays, rendering them into
// the display and final bitmaps, and editing the offset curve with the mouse.
#pragma once

#include "WinTypes.h"
#include "image/CQuickBitmap.h"

class HistogramModel {
public:
    // commonScale: one scale for the three channels and the second window's bar style.
    explicit HistogramModel(bool commonScale) : CommonScale(commonScale) {}
    HistogramModel(const HistogramModel&) = delete;
    HistogramModel& operator=(const HistogramModel&) = delete;
    ~HistogramModel() { delete[] OffsetCurve; }

    // Keeps the arrays, smooths the three colour channels twice in place and takes the maxima.
    // The count is held to 0..255: bins 0..count are drawn from 256-entry arrays.
    void SetHistogram(DWORD* red, DWORD* green, DWORD* blue, DWORD* fourth, int count);
    void SetSize(int width, int height);
    // Redraws the display bitmap and, from it, the final bitmap.
    void Render();

    // Offset-curve editing; each returns whether the curve changed (render and notify then).
    BOOL ButtonDown(int x, int y);
    BOOL MouseMove(int x, int y);
    void ButtonUp() { Dragging = FALSE; }

    const bool CommonScale;
    DWORD* Red = nullptr;
    DWORD* Green = nullptr;
    DWORD* Blue = nullptr;
    DWORD* Fourth = nullptr;
    int* OffsetCurve = nullptr;  // owned; at least count + 1 entries
    CQuickBitmap Display;
    CQuickBitmap Final;
    BOOL HueMode = FALSE;
    BOOL Editing = FALSE;
    int DisplayMode = 0;
    BOOL Grid = FALSE;
    int RedOffset = 0, GreenOffset = 0, BlueOffset = 0;
    BOOL Dragging = FALSE;
    POINT LastMouse{0, 0};
    int RangeLow = 0, RangeHigh = 255;
    int Marker = 0;
    int Count = 0;
    int Maximum[4] = {0, 0, 0, 0};
    int Minimum[4] = {0, 0, 0, 0};

private:
    double ChannelScale(int channel) const;
    double CommonChannelScale() const;
    int BinAt(int x) const;
    int BaseAt(int bin, double scale) const;
    int ValueAt(int x, int y) const;
    void ApplyRangeShading();
};
