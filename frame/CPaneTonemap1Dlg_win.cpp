// The tone-mapping method page: the method radios, Pseudo HDR, the parameter panel and the
// debounced render after a choice.
#include "frame/CPaneTonemap1Dlg.h"

#include "app/CZELIMDoc.h"
#include "app/RadioExchange.h"
#include "platform/fw/CScrollBar.h"
#include "platform/fw/TimerRuns.h"
#include "resources/resource.h"
#include "ui/controls/ControlPlacement.h"

#include <algorithm>

namespace {

// Keeps the method, the Pseudo HDR switch and the parameter panel in step with the document's tone
// mapper. A refresh notice copies the tone mapper's state into the page, while clicks and panel
// moves write back to it. Clicks mark the project at once and leave the render to a one-shot
// timer; panel moves render straight from OnHScroll. The panel shows the parameters of the tone
// mapper's current method, so it must be refilled after SetMethod, not before.
constexpr int kTm1Target = kPaneToneMap;
constexpr int kTm1RefreshCode = 5;
constexpr int kTm1DragCode = 5;
constexpr int kTm1DoneCode = 8;
constexpr int kTm1FusionDragItem = 4;
constexpr int kTm1MinimumPanelHeight = 200;
constexpr int kTm1BottomGap = 5;
constexpr COLORREF kTm1ArtisticColor = RGB(108, 144, 192);
constexpr COLORREF kTm1PhotographicColor = RGB(165, 135, 140);
// Indexed by method number, so the order must follow the method constants. A method added without
// a page here would leave a null pointer at the end.
constexpr const char* kTm1HelpPages[kMethodCount] = {
    "eyecatching.htm",    "ultracontrast.htm", "enhancer.htm", "hdrfusion.htm", "smoothcompress.htm",
    "autoadaptive.htm", "photographic.htm",  "humaneye.htm", "helix.htm"};

}  // namespace

bool PseudoHDRAllowed(const CZELIMDoc& doc)
{
    return doc.SourceImages.GetSize() == 1 && doc.ToneMapper.HDRFileInput == 0;
}

void FitToneMapPageChild(CWnd& page, CWnd& child)
{
    // A size message can arrive while the dialog is being created, before the child window exists.
    if (!page.m_hWnd || !child.m_hWnd)
        return;
    CRect client;
    page.GetClientRect(&client);
    const CRect rc = RectInClientOf(page, child);
    const int width = int(client.Width() - rc.left);
    // With a client height of 500 and the child's top at 120, the height is 500 - 120 - 5 = 375.
    // With a client height of 250 the sum gives 125, so 200 is used and the child runs past the
    // page's lower edge.
    const int height = std::max<int>(kTm1MinimumPanelHeight, int(client.Height() - rc.top - kTm1BottomGap));
    child.MoveWindow(rc.left, rc.top, width, height, TRUE);
}

BEGIN_MESSAGE_MAP(CPaneTonemap1Dlg, CBlackPaneDlg)
    ON_COMMAND_RANGE(IDC_TM_METHOD_FIRST, IDC_TM_METHOD_LAST, OnMethod)
    ON_BN_CLICKED(IDC_TM_PSEUDO_HDR, OnPseudoHDR)
    ON_WM_HSCROLL()
    ON_WM_TIMER()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CPaneTonemap1Dlg::CPaneTonemap1Dlg(CWnd* parent) : CBlackPaneDlg(IDD_PANE_TONEMAP1, parent) {}

void CPaneTonemap1Dlg::DoDataExchange(CDataExchange* dx)
{
    CBlackPaneDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_TM_OPERATOR_HEAD, m_operatorCaption);
    DDX_Control(dx, IDC_TM_PHOTOGRAPHIC_HEAD, m_photographicCaption);
    DDX_Control(dx, IDC_TM_ARTISTIC_HEAD, m_artisticCaption);
    DDX_Control(dx, IDC_TM_PLACEHOLDER, m_placeholder);
    DDX_Control(dx, IDC_TM_FORK, m_connector);
    ExchangeRadioGroup(dx, IDC_TM_METHOD_FIRST, kMethodCount, m_method);
    DDX_Check(dx, IDC_TM_PSEUDO_HDR, m_pseudoHDR);
}

BOOL CPaneTonemap1Dlg::OnInitDialog()
{
    CBlackPaneDlg::OnInitDialog();
    // The placeholder only marks the panel's place: its rectangle is read, then it is hidden so
    // that it does not show beneath the panel.
    const CRect place = RectInClientOf(*this, m_placeholder);
    m_placeholder.ShowWindow(SW_HIDE);
    m_parameters.SetItemCount(0);
    m_parameters.Create(place, this);
    m_artisticCaption.m_vertical = 1;
    m_artisticCaption.m_color = kTm1ArtisticColor;
    m_artisticCaption.m_sideText = "Artistic";
    m_artisticCaption.SetWindowText("Artistic");
    m_photographicCaption.m_vertical = 1;
    m_photographicCaption.m_color = kTm1PhotographicColor;
    m_photographicCaption.m_sideText = "Photographic";
    m_photographicCaption.SetWindowText("Photographic");
    return TRUE;
}

BOOL CPaneTonemap1Dlg::OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint)
{
    if (!m_hWnd || !IsWindowVisible())
        return 0;
    m_parameters.ForwardMouseWheel(flags, delta, screenPoint);
    return 1;
}

void CPaneTonemap1Dlg::RefillPanel()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc || !m_parameters.m_hWnd)
        return;
    CGraphParameter* set = doc->ToneMapper.GetMethodParameters();
    // Without a parameter set the panel keeps the rows it had.
    if (!set)
        return;
    set->FillControl(m_parameters);
    m_parameters.UpdateWindow();
    m_parameters.Invalidate(TRUE);
}

// Each new choice restarts the wait. Clicks at 0 and 60 ms give one render at about 160 ms, not
// two.
void CPaneTonemap1Dlg::StartRenderTimer()
{
    KillTimer(kToneMapRenderTimer);
    SetTimer(kToneMapRenderTimer, kToneMapRenderDelayMs);
}

int CPaneTonemap1Dlg::OnPaneNotify(int target, int code, int)
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc || target != kTm1Target || code != kTm1RefreshCode || !m_hWnd)
        return 0;
    CToneMappingProc& toneMapper = doc->ToneMapper;
    m_method = toneMapper.Method;
    m_pseudoHDR = toneMapper.PseudoHDR;
    const bool allowed = PseudoHDRAllowed(*doc);
    // Only the page's copy is cleared here; the tone mapper's own flag is next written by OnMethod
    // or OnPseudoHDR.
    if (!allowed)
        m_pseudoHDR = 0;
    ShowControl(IDC_TM_FORK, allowed ? SW_SHOW : SW_HIDE);
    ShowControl(IDC_TM_PSEUDO_HDR, allowed ? SW_SHOW : SW_HIDE);
    EnableControl(IDC_TM_METHOD_FUSION, toneMapper.HDRFileInput == 0);
    RefillPanel();
    // Shows the values set above. Reading the controls instead would overwrite them with the old
    // choice.
    UpdateData(FALSE);
    return 0;
}

void CPaneTonemap1Dlg::OnMethod(UINT)
{
    UpdateData(TRUE);
    CZELIMDoc* doc = GetActiveDoc();
    // m_method indexes the help page table below, so a value outside the methods must stop here.
    if (!doc || m_method < 0 || m_method >= kMethodCount)
        return;
    CToneMappingProc& toneMapper = doc->ToneMapper;
    toneMapper.PseudoHDR = PseudoHDRAllowed(*doc) ? m_pseudoHDR : 0;
    // The connector has branches only for the methods up to kMethodEnhancer; for later ones it
    // keeps its last branch.
    if (m_method <= kMethodEnhancer)
        m_connector.SetSelectedBranch(m_method);
    toneMapper.SetMethod(m_method);
    // The render waits for the timer; the project changed now, unless the method was the one
    // already chosen.
    doc->MarkIfSettingsChanged();
    doc->ShowHelpPage(kTm1HelpPages[m_method], "", "", 0);
    RefillPanel();
    StartRenderTimer();
}

void CPaneTonemap1Dlg::OnPseudoHDR()
{
    UpdateData(TRUE);
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    doc->ToneMapper.PseudoHDR = PseudoHDRAllowed(*doc) ? m_pseudoHDR : 0;
    doc->MarkIfSettingsChanged();
    StartRenderTimer();
}

void CPaneTonemap1Dlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    CZELIMDoc* doc = GetActiveDoc();
    if (doc && bar && bar->m_hWnd == m_parameters.m_hWnd) {
        CToneMappingProc& toneMapper = doc->ToneMapper;
        int button = -1;
        // A negative result means that no button was pressed. Which button it was does not matter.
        if (m_parameters.TakeButtonPress(button) >= 0) {
            // Every button row of the method panels restores the method's defaults.
            toneMapper.ResetMethodParameters();
            // The panel must show the defaults before ReadControl runs below, or the old values
            // would be read back and undo the reset.
            RefillPanel();
        }
        if (CGraphParameter* set = toneMapper.GetMethodParameters())
            set->ReadControl(m_parameters);
        // A finished change renders the preview and keeps a snapshot. A drag renders only with
        // live update on and keeps none, so one drag leaves one snapshot. The parameters are read
        // above in either case.
        if (code == kTm1DoneCode) {
            doc->RunToneMapping(kTargetPreview, 1);
            toneMapper.SaveSnapshot();
        } else if (code == kTm1DragCode && doc->LiveUpdate != 0) {
            const bool fusionDrag = toneMapper.Method == kMethodFusion &&
                                    m_parameters.GetActiveItem() == kTm1FusionDragItem;
            doc->RunToneMapping(fusionDrag ? kTargetFusionDrag : kTargetLivePreview, 1);
        }
    }
    CBlackPaneDlg::OnHScroll(code, pos, bar);
}

void CPaneTonemap1Dlg::OnTimer(UINT_PTR id)
{
    // Stopped before the render, so the timer fires once and cannot tick again during a long run.
    KillTimer(id);
    if (id == kToneMapRenderTimer && TimerMayStartRun(m_hWnd, id, kToneMapRenderDelayMs)) {
        if (CZELIMDoc* doc = GetActiveDoc()) {
            // A step left meanwhile drew its own picture from the settings.
            if (doc->Step == kStepToneMap)
                doc->RunToneMapping(kTargetPreview, 1);
            // Saved even if the step has changed meanwhile, so the choice is still kept when its
            // render is skipped.
            doc->ToneMapper.SaveSnapshot();
        }
    }
    CDialog::OnTimer(id);
}

void CPaneTonemap1Dlg::OnSize(UINT type, int cx, int cy)
{
    CBlackDlg::OnSize(type, cx, cy);
    // Does nothing until OnInitDialog has created the panel; from then on the panel follows the
    // page's size.
    FitToneMapPageChild(*this, m_parameters);
}
