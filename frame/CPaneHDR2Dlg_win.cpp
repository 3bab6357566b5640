// The merge options page: the camera response and its curve, the preview's histogram, the
// ghost-mask commands and the HDR save.
#include "frame/CPaneHDR2Dlg.h"

#include "frame/PaneCurveTables.h"
#include "app/CZELIMDoc.h"
#include "app/CZELIMView.h"
#include "align/windows/CAntiGhostDlg.h"
#include "app/RadioExchange.h"
#include "platform/fw/CScrollBar.h"
#include "resources/resource.h"
#include "ui/controls/ControlPlacement.h"

namespace {

// Ties the page's radio buttons, curve editor, histogram and ghost buttons to the active document.
// Notices arriving in OnPaneNotify bring the document's state into the controls; the user's
// choices go the other way, through ApplyResponse or CopyEditorToResponseCurve, and are followed
// by InvalidateHDR and ComputeHDRPreview. The response is held twice, in m_response and in the
// document's ResponseMode, so whoever changes one has to bring the other into step. The document
// is fetched again on each call, and without one the commands do nothing.
constexpr int kHdr2Target = kPaneHDR;
constexpr int kHdr2RefreshCode = 5;
constexpr int kHdr2GhostCode = 8;
constexpr int kHdr2HistogramCode = 11;
// Equal to kHdr2GhostCode without a clash: this one is compared with scroll codes in OnHScroll,
// the other with pane notices in OnPaneNotify.
constexpr int kHdr2ChosenCode = 8;
constexpr int kHdr2ResponseCount = 3;
constexpr int kHdr2HistogramStep = 10;
constexpr int kHdr2HistogramRange = 255;
constexpr COLORREF kHdr2CurveColor = RGB(174, 124, 65);
constexpr double kHdr2InitialTension = 0.1;
constexpr char kHdr2HelpPage[] = "cameracurve.htm";
constexpr char kHdr2OpenText[] = "Open Mask Editor";
constexpr char kHdr2ApplyText[] = "Apply/Close";

}  // namespace

BEGIN_MESSAGE_MAP(CPaneHDR2Dlg, CBlackPaneDlg)
    ON_COMMAND_RANGE(IDC_HDR_RESPONSE_FILM, IDC_HDR_RESPONSE_CUSTOM, OnResponse)
    ON_WM_HSCROLL()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_HDR_GHOST_EDITOR, OnGhostEditor)
    ON_BN_CLICKED(IDC_HDR_GHOST_REMOVE, OnRemoveGhosts)
    ON_BN_CLICKED(IDC_HDR_AUTO_GHOST, OnAutoGhost)
    ON_BN_CLICKED(IDC_HDR_SAVE, OnSaveHDR)
END_MESSAGE_MAP()

CPaneHDR2Dlg::CPaneHDR2Dlg(CWnd* parent) : CBlackPaneDlg(IDD_PANE_HDR2, parent) {}

// The static is built on the first call, so the function can be installed before a page exists,
// and all pages share it. It is empty until a caller assigns through the returned reference.
std::function<bool()>& CPaneHDR2Dlg::GhostDetection()
{
    static std::function<bool()> detection;
    return detection;
}

// True means that the detection was run, not that it found a ghost.
bool IdentifyGhostsInMainView()
{
    CZELIMView* view = GetZelimView();
    if (!view || !view->GhostWindow || !view->GhostWindow->m_hWnd)
        return false;
    view->GhostWindow->IdentifyGhosts();
    return true;
}

void CPaneHDR2Dlg::DoDataExchange(CDataExchange* dx)
{
    CBlackPaneDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_HDR_RESPONSE_HEAD, m_responseCaption);
    DDX_Control(dx, IDC_HDR_GHOST_HEAD, m_ghostCaption);
    DDX_Control(dx, IDC_HDR_FILE_HEAD, m_fileCaption);
    DDX_Control(dx, IDC_HDR_GRADIENT, m_gradientPlace);
    DDX_Control(dx, IDC_HDR_EDITOR, m_editorPlace);
    DDX_Control(dx, IDC_HDR_HISTOGRAM, m_histogramPlace);
    ExchangeRadioGroup(dx, IDC_HDR_RESPONSE_FILM, kHdr2ResponseCount, m_response);
}

BOOL CPaneHDR2Dlg::OnInitDialog()
{
    // The base call comes first because its data exchange attaches the placeholder controls whose
    // rectangles are used below.
    CBlackPaneDlg::OnInitDialog();
    m_gradient.SetColors(RGB(0, 0, 0), RGB(255, 255, 255), 1);
    m_gradient.CreateInPlace(this, &m_gradientPlace);
    m_editor.Model().FillColor = kHdr2CurveColor;
    m_editor.Model().BackdropColor = kHdr2CurveColor;
    m_editor.Model().Tension = kHdr2InitialTension;
    m_editor.CreateInPlace(this, &m_editorPlace);
    m_editor.SetDrawOptions(0, 0, 0, 0);
    m_histogram.Create(RectInClientOf(*this, m_histogramPlace), this);
    // No preview has been measured yet, so the first drawing starts from cleared tables;
    // UpdateHistogram fills them later.
    m_tables.Clear();
    m_histogram.SetHistogram(reinterpret_cast<DWORD*>(m_tables.Red),
                             reinterpret_cast<DWORD*>(m_tables.Green),
                             reinterpret_cast<DWORD*>(m_tables.Blue),
                             reinterpret_cast<DWORD*>(m_tables.Brightest), kHdr2HistogramRange);
    m_histogram.RenderHistogram();
    return TRUE;
}

// The wheel moves nothing here; the result only tells whether the page is showing. && binds before
// ?:, so a page without a window gives 0.
BOOL CPaneHDR2Dlg::OnPaneMouseWheel(UINT, short, CPoint)
{
    return m_hWnd && IsWindowVisible() ? 1 : 0;
}

int CPaneHDR2Dlg::OnPaneNotify(int target, int code, int)
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc || target != kHdr2Target || !m_hWnd)
        return 0;
    if (code == kHdr2RefreshCode) {
        m_response = doc->ResponseMode;
        UpdateData(FALSE);
        // A custom curve is loaded from the document here and not through ApplyResponse, which
        // would copy the editor's old points over the document's curve.
        if (m_response == kResponseCustom) {
            const CSplineCurve& curve = doc->ResponseCurve;
            m_editor.Model().Tension = curve.GetTension();
            m_editor.SetDrawOptions(0, 0, 0, 0);
            m_editor.SetViewMode(0);
            m_editor.RemoveAllPoints();
            // A curve needs two points to be drawn. With none or one, the editor gets the diagonal
            // from (0, 0) to (1, 1), while the document's own curve stays as it is.
            if (curve.GetPointCount() > 1) {
                for (int i = 0; i < curve.GetPointCount(); ++i)
                    m_editor.AddPoint(curve.GetPointX(i), curve.GetPointY(i));
            } else {
                m_editor.AddPoint(0.0, 0.0);
                m_editor.AddPoint(1.0, 1.0);
            }
            m_editor.Recalculate();
            m_editor.Invalidate();
        } else {
            ApplyResponse();
        }
        UpdateMaskButton();
    } else if (code == kHdr2GhostCode) {
        UpdateMaskButton();
    } else if (code == kHdr2HistogramCode) {
        UpdateHistogram();
    }
    return 0;
}

void CPaneHDR2Dlg::CopyEditorToResponseCurve()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    CopyEditorCurve(m_editor.Model(), doc->ResponseCurve);
}

// Carries m_response into the document and sets the editor to match. It starts no merge, so a
// refresh can call it freely; OnResponse asks for the new preview itself.
void CPaneHDR2Dlg::ApplyResponse()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    ProfileCurveModel& model = m_editor.Model();
    if (m_response == kResponseCustom) {
        doc->ResponseMode = kResponseCustom;
        m_editor.SetDrawOptions(0, 0, 0, 0);
        m_editor.SetViewMode(0);
        CopyEditorToResponseCurve();
        return;
    }
    // A value that is neither custom nor linear takes the film branch and is stored as
    // kResponseDefault, so a stray -1 also ends there. m_response itself is not corrected.
    if (m_response == kResponseLinear) {
        LinearResponseBackdrop(model.Backdrop);
        doc->ResponseMode = kResponseLinear;
    } else {
        FilmResponseBackdrop(model.Backdrop);
        doc->ResponseMode = kResponseDefault;
    }
    m_editor.SetDrawOptions(0, 0, 1, 0);
    m_editor.SetViewMode(1);
}

void CPaneHDR2Dlg::OnResponse(UINT)
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // The radio choice must be read first, since ApplyResponse works from m_response. The preview
    // is asked for last, when the document already holds the new response.
    UpdateData(TRUE);
    doc->ShowHelpPage(kHdr2HelpPage, "", "", 0);
    ApplyResponse();
    doc->InvalidateHDR();
    doc->ComputeHDRPreview();
}

void CPaneHDR2Dlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    CZELIMDoc* doc = GetActiveDoc();
    // Only a finished change in the curve editor recomputes the preview; other codes and other
    // bars just go on to the base class.
    if (doc && code == kHdr2ChosenCode && bar && bar->m_hWnd == m_editor.m_hWnd) {
        // The editor's points belong to the document only in custom mode. Under the film or linear
        // response they are left out, and the stored custom curve survives.
        if (doc->ResponseMode == kResponseCustom)
            CopyEditorToResponseCurve();
        doc->InvalidateHDR();
        doc->ComputeHDRPreview();
    }
    CBlackPaneDlg::OnHScroll(code, pos, bar);
}

void CPaneHDR2Dlg::UpdateMaskButton()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // The button follows the document's GhostDialog pointer, so it has to be updated after the
    // editor opens or closes; notice 8 does that.
    const bool open = doc->GhostDialog != nullptr;
    SetButtonHighlight(IDC_HDR_GHOST_EDITOR, open ? 1 : 0, TRUE, open ? TRUE : FALSE);
    SetControlText(IDC_HDR_GHOST_EDITOR, open ? kHdr2ApplyText : kHdr2OpenText);
}

void CPaneHDR2Dlg::UpdateHistogram()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    const CQuickBitmap& preview = doc->DisplayPreview;
    // Cleared before the validity test, so that a missing preview gives an empty histogram instead
    // of the last picture's counts.
    m_tables.Clear();
    if (preview.IsValid())
        m_tables.BuildHistogram(preview.GetBits(), preview.GetWidth(), preview.GetHeight(), 4,
                                kHdr2HistogramStep);
    m_histogram.SetHistogram(reinterpret_cast<DWORD*>(m_tables.Red),
                             reinterpret_cast<DWORD*>(m_tables.Green),
                             reinterpret_cast<DWORD*>(m_tables.Blue),
                             reinterpret_cast<DWORD*>(m_tables.Brightest), kHdr2HistogramRange);
    m_histogram.RenderHistogram();
    m_histogram.Invalidate();
}

void CPaneHDR2Dlg::OnGhostEditor()
{
    if (CZELIMDoc* doc = GetActiveDoc())
        doc->OpenGhostEditor();
}

void CPaneHDR2Dlg::OnRemoveGhosts()
{
    if (CZELIMDoc* doc = GetActiveDoc())
        doc->RemoveGhostMasks();
}

void CPaneHDR2Dlg::OnAutoGhost()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    if (!doc->GhostDialog)
        doc->OpenGhostEditor();
    // Tested again because opening the editor may have left no dialog. The function is tested too,
    // as calling an empty std::function throws. The first pair of parentheses fetches it, the
    // second runs it, and its result is ignored.
    if (doc->GhostDialog && GhostDetection())
        GhostDetection()();
}

void CPaneHDR2Dlg::OnSaveHDR()
{
    if (CZELIMDoc* doc = GetActiveDoc())
        doc->SaveHDR();
}

void CPaneHDR2Dlg::OnSize(UINT type, int cx, int cy)
{
    CBlackDlg::OnSize(type, cx, cy);
}

void CPaneHDR2Dlg::OnTimer(UINT_PTR id)
{
    // Whatever timer ticks here is stopped at its first tick.
    KillTimer(id);
}
