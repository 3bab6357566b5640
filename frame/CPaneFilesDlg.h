// The Files step's left page: the input list with its exposure values, the import dialog, dropped
// files, the browser picks, the exposure guess and the batch section.
#pragma once

#include "browser/windows/CMultipleSelector.h"
#include "platform/fw/CStatic.h"
#include "ui/controls/CBlackPaneDlg.h"
#include "ui/controls/CHeadStatic.h"

constexpr UINT_PTR kEVEditTimer = 1;
constexpr UINT kEVEditDelayMs = 100;
constexpr DWORD kImportBufferStart = 2048;

class CPaneFilesDlg : public CBlackPaneDlg {
public:
    explicit CPaneFilesDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
    int OnPaneNotify(int target, int code, int argument) override;

    void RefreshInputList();
    void ShowSelectedEV();
    void GuessEV();
    void OnGuessEV();
    void ReloadFromBrowserPicks();
    void AddPendingFiles();
    void ApplySingleHdrRule(const char* path);
    void LayoutControls();
    void AddImageFile(const CString& path);
    // Batch section.
    void RefreshBatchList();
    void LoadBatchSet();
    void AddIndividualSets();

    void OnOpenBrowser();
    void OnImportImages();
    void OnRemoveImage();
    void OnToggleBatch();
    void OnAddImageSet();
    void OnRunBatch();
    void OnRemoveSet();

    CHeadStatic ExposureCaption;
    CHeadStatic FilesCaption;
    CMultipleSelector InputList;
    CMultipleSelector BatchList;
    CStatic InputPlaceholder;
    CStatic BatchPlaceholder;
    CHeadStatic BatchCaption;
    double EVValue = 0.0;
    int BatchShown = 0;
    int MinimumHeight = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnEVEditChange();
    void OnTimer(UINT_PTR id);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnDropFiles(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The paths through the adding of one file each, then the closing steps of an import.
    void AddFiles(const std::vector<CString>& paths);
    void FinishAddition(const CString& hdrPath);
    void StopBrowserBlink();
    void ApplyManualEV();
    void FinishSetsChange();
    void ExchangeEV(BOOL save);
};
