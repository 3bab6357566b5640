// The HDR step's left page: the weighting curve of the exposure merge, chosen from the built-in
// shapes, the "Over-Exposure Fix" curve or the user's weighting profiles, and edited in place.
#pragma once

#include "browser/windows/CMultipleSelector.h"
#include "platform/fw/CStatic.h"
#include "ui/controls/CBlackGradient.h"
#include "ui/controls/CBlackPaneDlg.h"
#include "ui/controls/CBlackProfile.h"
#include "ui/controls/CHeadStatic.h"

class CScrollBar;

class CPaneHDR1Dlg : public CBlackPaneDlg {
public:
    // Built-in rows of the preset list; user profiles follow.
    enum : int { kRowOverExposure = 3, kFirstUserRow = 4 };

    explicit CPaneHDR1Dlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
    int OnPaneNotify(int target, int code, int argument) override;

    void FillPresetList();
    void ApplyPreset();
    void CopyCurveToDocument();
    void ShowDocumentCurve();

    CBlackProfile& Editor() { return m_editor; }
    CMultipleSelector& PresetList() { return m_presetList; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnAddToPreset();
    void OnRemovePreset();
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    CBlackGradient m_gradient;
    CBlackProfile m_editor;
    CMultipleSelector m_presetList;
    CHeadStatic m_curveCaption;
    CStatic m_gradientPlace;
    CStatic m_editorPlace;
    CStatic m_listPlace;
    CHeadStatic m_presetsCaption;
};
