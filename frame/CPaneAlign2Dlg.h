// The Align step's right page: where the editor's preview crop sits and how it compares the pair.
#pragma once

#include "ui/controls/CBlackPaneDlg.h"
#include "ui/controls/CHeadStatic.h"

class CPaneAlign2Dlg : public CBlackPaneDlg {
public:
    explicit CPaneAlign2Dlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
    int OnPaneNotify(int target, int code, int argument) override;

    CHeadStatic JumpCaption;
    CHeadStatic PreviewCaption;
    int AutoBrightness = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnCenter();
    void OnLeftTop();
    void OnRightTop();
    void OnLeftBottom();
    void OnRightBottom();
    void OnOverlay();
    void OnDifference();
    void OnXor();
    void OnAutoBrightness();
    void OnPreviewCaption() {}
    DECLARE_MESSAGE_MAP()
};
