// The curve editor's portable half: control points, the spline rasteriser into a 256-entry
// table, the picture (checkerboard, backdrops, composite), the hit test, the mouse rules and the
// weighting-profile archive (a count, then x and y doubles per point).
#pragma once

#include "WinTypes.h"

#include <vector>

class CArchive;

class ProfileCurveModel {
public:
    struct Point {
        double x, y;
    };
    // What the window does after a mouse event.
    struct MouseResult {
        BOOL redrawNow = FALSE;  // redraw at once (dragging with notifications)
        int code = 0;            // WM_HSCROLL code to post: 0 none, 5 dragging, 8 done
    };

    ProfileCurveModel();

    // Pixels are reallocated (zeroed) and the table rebuilt; a hue backdrop is rebuilt at the size.
    void SetSize(int width, int height);
    void AddPoint(double x, double y) { Points.push_back({x, y}); }
    void RemoveAllPoints() { Points.clear(); }
    void ResetPoints(BOOL band);
    int GetPointCount() const { return static_cast<int>(Points.size()); }
    double GetPointX(int index) const;
    double GetPointY(int index) const;
    // Table from the points in their order, then the picture.
    void Recalculate();
    // Checkerboard and composite from the current table.
    void Redraw();
    void SortPoints();
    void SetHueBackground(BOOL on, float shear);
    BOOL HasHueBackground() const { return !HueBackdrop.empty(); }
    int FindPoint(int x, int y) const;

    // Mouse rules; only while interactive and in view mode 0 (callers check AcceptsMouse).
    BOOL AcceptsMouse() const { return Interactive && ViewMode == 0; }
    void ButtonDown(int x, int y);
    MouseResult MouseMove(int x, int y);
    MouseResult ButtonUp();
    MouseResult RightButtonDown();

    // Stores or loads the points; a load that is short, has a bad count or a value that is not
    // finite raises the archive's end-of-file error and leaves the points as they were.
    void Serialize(CArchive& ar);
    BOOL SaveToFile(const char* path);
    BOOL LoadFromFile(const char* path);

    int Width = 0, Height = 0;
    std::vector<BYTE> Pixels;  // bottom-up blue, green, red, unused
    BOOL NotifyWhileDragging = FALSE;
    double Tension = 0.3;
    int MergeCandidate = -1;
    std::vector<Point> Points;
    int HoverIndex = -2;
    int ViewMode = 0;
    double MarkerPosition = 0.0;
    BYTE Table[256] = {};
    BYTE Backdrop[256] = {};
    COLORREF BackdropColor = RGB(192, 192, 192);
    std::vector<BYTE> HueBackdrop;
    float HueShear = 0;
    int LastTableIndex = 0;
    BOOL Dragging = FALSE;
    POINT LastMouse{0, 0};
    int DraggedIndex = -1;
    COLORREF FillColor = RGB(255, 0, 0);
    BOOL TintBelow = FALSE, TintAbove = FALSE, BackdropOn = FALSE, BandMode = FALSE;
    BOOL BackdropFollowsCurve = FALSE;
    int FillAlpha = 160;
    BOOL Interactive = TRUE;

private:
    void Rasterise();
    void DrawTo(int x, int y);
    void Composite();
    void BuildHueBackdrop();
};
