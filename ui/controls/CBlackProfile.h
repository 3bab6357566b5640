// Curve editor window: a curve over 0..1 on both axes, edited with the mouse, rasterised into a
// 256-entry table the owner reads, painted over a checkerboard with optional backdrops.
#pragma once

#include "ui/controls/ProfileCurveModel.h"
#include "platform/fw/CWnd.h"

class CBlackProfile : public CWnd {
public:
    CBlackProfile() = default;

    BOOL CreateInPlace(CWnd* parentDialog, CWnd* placeholder);
    BOOL Create(const RECT& rect, CWnd* parent);
    void AddPoint(double x, double y) { m_model.AddPoint(x, y); }
    void RemoveAllPoints() { m_model.RemoveAllPoints(); }
    void ResetPoints(BOOL band) { m_model.ResetPoints(band); }
    int GetPointCount() const { return m_model.GetPointCount(); }
    int CountPoints() const { return m_model.GetPointCount(); }
    void GetPoint(int index, double& x, double& y) const;
    double GetPointX(int index) const { return m_model.GetPointX(index); }
    double GetPointY(int index) const { return m_model.GetPointY(index); }
    void Recalculate() { m_model.Recalculate(); }
    void SetDrawOptions(BOOL tintBelow, BOOL tintAbove, BOOL backdropOn, BOOL backdropFollowsCurve);
    void SetViewMode(int mode);
    void SetHueBackground(BOOL on, float shear) { m_model.SetHueBackground(on, shear); }
    BOOL SaveToFile(const char* path) { return m_model.SaveToFile(path); }
    BOOL LoadFromFile(const char* path) { return m_model.LoadFromFile(path); }
    int FindPoint(int x, int y) const { return m_model.FindPoint(x, y); }
    virtual void EnableEditor(BOOL enable);
    // The points as a weighting-profile archive (count, then x and y per point).
    void Serialize(CArchive& ar) override { m_model.Serialize(ar); }
    BOOL PreTranslateMessage(MSG* msg) override;

    // The owner reads and sets these directly (table, backdrop, colours, tension, flags).
    ProfileCurveModel& Model() { return m_model; }
    const BYTE* GetTable() const { return m_model.Table; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    LRESULT OnRButtonDown(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void RedrawOptions();
    void Post(int code);
    void DrawMarkers(CDC& dc);
    void DrawEndMarker(CDC& dc, int x, int y, int direction, COLORREF color);

    ProfileCurveModel m_model;
};
