// The Effects step's right page: the histogram of the rendered image and the controls of the
// layer chosen on the left page, a parameter control or one of three curve editors.
#pragma once

#include "effects/CLUTfunc.h"
#include "ui/controls/CBlackPaneDlg.h"
#include "ui/controls/CBlackProfile.h"
#include "ui/controls/CHeadStatic.h"
#include "ui/controls/CHistoWnd.h"
#include "ui/controls/CMultiControl.h"

class CQuickBitmap;

class CPaneEffect2Dlg : public CBlackPaneDlg {
public:
    explicit CPaneEffect2Dlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
    int OnPaneNotify(int target, int code, int argument) override;

    void ShowLayer(int id);
    void UpdateHistogram();
    void UpdateLiveHistogram();
    // The editor for a layer type (6, 7, 8), or null.
    CBlackProfile* EditorForType(int type);

    CHistoWnd2 Histogram;
    CLUTfunc Levels;
    CHeadStatic LayerCaption;
    CBlackProfile EqualizerEditor;
    CBlackProfile CurvesEditor;
    CBlackProfile HueShiftEditor;
    CMultiControl Parameters;
    CStatic ParameterPlaceholder;
    CStatic HistogramPlaceholder;
    CHeadStatic HistogramCaption;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void ShowHistogramOf(const CQuickBitmap* bitmap, int step);
    void OnParameterEdit(UINT code);
    void OnEditorEdit(CBlackProfile* editor, int type, UINT code);
};
