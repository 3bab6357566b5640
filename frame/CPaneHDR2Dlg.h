// The HDR step's right page: the camera response the merge assumes, the preview's histogram,
// the ghost-mask editor's commands and saving the merged HDR image.
#pragma once

#include "effects/CLUTfunc.h"
#include "platform/fw/CStatic.h"
#include "ui/controls/CBlackGradient.h"
#include "ui/controls/CBlackPaneDlg.h"
#include "ui/controls/CBlackProfile.h"
#include "ui/controls/CHeadStatic.h"
#include "ui/controls/CHistoWnd.h"

#include <functional>

class CScrollBar;

class CPaneHDR2Dlg : public CBlackPaneDlg {
public:
    explicit CPaneHDR2Dlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
    int OnPaneNotify(int target, int code, int argument) override;

    void ApplyResponse();
    void UpdateMaskButton();
    void UpdateHistogram();

    // Runs the automatic ghost detection of the open ghost-mask editor; false when the editor's
    // window does not exist. The main frame installs IdentifyGhostsInMainView.
    static std::function<bool()>& GhostDetection();

    CBlackProfile& Editor() { return m_editor; }
    CHistoWnd2& Histogram() { return m_histogram; }
    int m_response = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnResponse(UINT id);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnGhostEditor();
    void OnRemoveGhosts();
    void OnAutoGhost();
    void OnSaveHDR();
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void CopyEditorToResponseCurve();

    CBlackGradient m_gradient;
    CBlackProfile m_editor;
    CHeadStatic m_responseCaption;
    CHistoWnd2 m_histogram;
    CLUTfunc m_tables;
    CStatic m_gradientPlace;
    CStatic m_editorPlace;
    CHeadStatic m_ghostCaption;
    CStatic m_histogramPlace;
    CHeadStatic m_fileCaption;
};

// The detection the main frame installs: "Identify Ghosts" on the ghost-mask editor the main view
// shows; false without that editor window.
bool IdentifyGhostsInMainView();
