// The tone-mapping step's left page: the method, the single-image Pseudo HDR switch and the
// method's parameters, each change re-rendered at once while dragging or 100 ms after a choice.
#pragma once

#include "platform/fw/CStatic.h"
#include "ui/controls/CBlackPaneDlg.h"
#include "ui/controls/CForkStatic.h"
#include "ui/controls/CHeadStatic.h"
#include "ui/controls/CMultiControl.h"

class CScrollBar;
class CZELIMDoc;

// One-shot render timer of both tone-mapping pages.
constexpr UINT_PTR kToneMapRenderTimer = 1;
constexpr UINT kToneMapRenderDelayMs = 100;

class CPaneTonemap1Dlg : public CBlackPaneDlg {
public:
    explicit CPaneTonemap1Dlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
    int OnPaneNotify(int target, int code, int argument) override;

    CMultiControl& Parameters() { return m_parameters; }
    CForkStatic& Connector() { return m_connector; }
    int m_method = 0;
    int m_pseudoHDR = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnMethod(UINT id);
    void OnPseudoHDR();
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnTimer(UINT_PTR id);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void RefillPanel();
    void StartRenderTimer();

    CMultiControl m_parameters;
    CHeadStatic m_operatorCaption;
    CStatic m_placeholder;
    CForkStatic m_connector;
    CHeadStatic m_photographicCaption;
    CHeadStatic m_artisticCaption;
};

// Pseudo HDR needs exactly one loaded image that is not an HDR file.
bool PseudoHDRAllowed(const CZELIMDoc& doc);
// Sizes a page's lower window to the client width and height less its own corner, less 5 px,
// at least 200 px high.
void FitToneMapPageChild(CWnd& page, CWnd& child);
