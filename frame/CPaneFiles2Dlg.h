// The Files step's right page: the HDR simulator with its histogram, the RAW processing choice
// and the project's internal resize.
#pragma once

#include "align/windows/CPreviewWnd.h"
#include "effects/CLUTfunc.h"
#include "platform/fw/CStatic.h"
#include "ui/controls/CBlackPaneDlg.h"
#include "ui/controls/CHeadStatic.h"
#include "ui/controls/CHistoWnd.h"

// Holds the page's controls together with copies of the document's RAW and resize choices.
// OnPaneNotify fills the copies from the document, and the click handlers write them back. The
// preview and the four count arrays are refreshed together by RebuildQuickPreview.
class CPaneFiles2Dlg : public CBlackPaneDlg {
public:
    explicit CPaneFiles2Dlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    int OnPaneNotify(int target, int code, int argument) override;

    void RebuildQuickPreview();
    void UpdateResizeControls();
    void UpdateResizeText();

    CHistoWnd Histogram;
    CLUTfunc HistogramCounts;
    CHeadStatic RawCaption;
    CStatic PreviewPlaceholder;
    CHeadStatic SimulatorCaption;
    // The place of the button in its group, 0 to 3, not its control id.
    int RawChoice = 0;
    // Filled once in the constructor, then handed to each quick preview.
    BYTE Levels[256] = {};
    CPreviewWnd Preview;
    CStatic HistogramPlaceholder;
    CHeadStatic BestCaption;
    CHeadStatic LegacyCaption;
    int ResizeEnabled = 0;
    CHeadStatic ResizeCaption;
    CStatic ResizeStatic;
    // The curves last shown, red first.
    DWORD Red[256] = {};
    DWORD Green[256] = {};
    DWORD Blue[256] = {};
    DWORD Brightest[256] = {};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnRawChoice();
    void OnEnableResize();
    void OnResizeOption();
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    void ShowEmptyHistogram();
    void ShowHistogram();
};
