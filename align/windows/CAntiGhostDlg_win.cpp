/*
 * Runs the ghost-mask editor window, its tool panel and the dialog with the detection settings.
 * The panel's controls forward their commands to the editor and its preview, while settings and
 * pairs live in the GhostEditorState that the editor holds by reference. A list entry carries its
 * image pointer; SelectPair hands that to the preview as image B, and mask commands then work on
 * that image. Detection opens a modal dialog and a progress box, both of which answer messages, so
 * the editor may be deleted while its own method still runs; a shared flag tells that method to
 * stop touching members.
 */
#include "align/windows/CAntiGhostDlg.h"

#include "align/windows/EditorWindows.h"
#include "align/GhostMasks.h"
#include "platform/base/EngineServices.h"
#include "platform/base/IYesNoSink.h"
#include "platform/fw/CScrollBar.h"
#include "resources/resource.h"
#include "ui/controls/CBlackButton.h"
#include "ui/controls/CBlackSlider.h"
#include "ui/controls/CProgressDlg.h"

#include <memory>
#include <utility>

namespace {
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr int kPictogramWidth = 16;

const char* const kNoGhostsAll =
    "No Significant Ghosts\nGhost processing didn't identify any significant ghosts on any of "
    "the image pairs.";
const char* const kNoGhostsPair =
    "No Significant Ghosts\nGhost processing didn't identify any significant ghosts on this pair "
    "according to the ghost scope.";

// Questions of the mask commands go through the program's message box. The editor may be closed
// among the messages the box answers: the answer is then No, so that nothing touches its pairs.
class MessageYesNo : public IYesNoSink {
public:
    explicit MessageYesNo(std::shared_ptr<bool> closed) : m_closed(std::move(closed)) {}
    bool AskYesNo(const char* text) override
    {
        // The order matters: the box runs first and the flag is read after it returns, so a close
        // that happened while the box was open turns a Yes into No.
        return ShowEngineMessage(text, MB_YESNO) == IDYES && !*m_closed;
    }

private:
    std::shared_ptr<bool> m_closed;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tool panel

BEGIN_MESSAGE_MAP(CAntiGhostPanelDlg, CBlackDlg)
    ON_WM_TIMER()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_BN_CLICKED(IDC_GHOST_PAINT, OnPaint1)
    ON_BN_CLICKED(IDC_GHOST_ERASE, OnErase)
    ON_BN_CLICKED(IDC_GHOST_PAN, OnPan)
    ON_BN_CLICKED(IDC_GHOST_FEATHER, OnFeather)
    ON_BN_CLICKED(IDC_GHOST_CLEAR, OnClear)
    ON_BN_CLICKED(IDC_GHOST_COPY_MERGE, OnCopyMerge)
    ON_BN_CLICKED(IDC_GHOST_ZOOM_IN, OnZoomIn)
    ON_BN_CLICKED(IDC_GHOST_ZOOM_OUT, OnZoomOut)
    ON_BN_CLICKED(IDC_GHOST_ACTUAL, OnActual)
    ON_BN_CLICKED(IDC_GHOST_FIT, OnFit)
    ON_CONTROL(LBN_SELCHANGE, IDC_GHOST_PAIRS, OnPairChanged)
END_MESSAGE_MAP()

CAntiGhostPanelDlg::CAntiGhostPanelDlg() : CBlackDlg(kGhostPanelTemplate) {}

// Owner is set before the window exists, so a handler reached during creation already finds it.
// SliderValue must be set by the caller beforehand too, because OnInitDialog runs inside Create
// and reads it.
BOOL CAntiGhostPanelDlg::CreatePanel(CAntiGhostDlg* owner)
{
    Owner = owner;
    if (!Create(kGhostPanelTemplate, owner))
        return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CAntiGhostPanelDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_GHOST_PAIRS, PairList);
    DDX_Control(dx, IDC_GHOST_BRUSH_HEAD, m_heads[0]);
    DDX_Control(dx, IDC_GHOST_PAIRS_HEAD, m_heads[1]);
    DDX_Control(dx, IDC_GHOST_TOOLS_HEAD, m_heads[2]);
}

BOOL CAntiGhostPanelDlg::OnInitDialog()
{
    CBlackDlg::OnInitDialog();
    SetSliderRange(IDC_GHOST_BRUSH, kBrushMin * kBrushSliderScale, kBrushMax * kBrushSliderScale,
                   SliderValue, 0);
    const struct {
        int id;
        UINT bitmap;
    } pictures[] = {{IDC_GHOST_ZOOM_IN, IDB_ZOOM_IN},   {IDC_GHOST_ZOOM_OUT, IDB_ZOOM_OUT},
                    {IDC_GHOST_PAINT, IDB_TOOL_PAINT}, {IDC_GHOST_ERASE, IDB_TOOL_ERASE},
                    {IDC_GHOST_PAN, IDB_TOOL_PAN}};
    for (const auto& p : pictures)
        if (auto* button = dynamic_cast<CBlackButton*>(GetControl(p.id))) {
            button->LoadImageList(p.bitmap, kPictogramWidth, kMagenta);
            button->SetImageIndex(0);
        }
    SetToolButtons(kToolPaint);
    return TRUE;
}

// Goes over the three tool buttons so that choosing one also releases the others: for kToolErase,
// Erase gets TRUE while Paint and Pan get FALSE. A value that matches none of them releases all
// three.
void CAntiGhostPanelDlg::SetToolButtons(int tool)
{
    const struct {
        int id;
        int tool;
    } buttons[] = {{IDC_GHOST_PAINT, kToolPaint}, {IDC_GHOST_ERASE, kToolErase},
                   {IDC_GHOST_PAN, kToolPan}};
    for (const auto& b : buttons)
        if (auto* button = dynamic_cast<CBlackButton*>(GetControl(b.id))) {
            // Drawn from the selected state, so the pressed look is kept by the button's state.
            button->m_pressed = tool == b.tool;
            button->SendMessage(BM_SETSTATE, tool == b.tool);
            button->Invalidate(FALSE);
        }
}

void CAntiGhostPanelDlg::OnTool(int tool)
{
    if (!Owner)
        return;
    Owner->Preview().SetTool(tool);
    // Reads the tool back from the preview instead of using the argument, so the buttons show the
    // tool that is really in force.
    SetToolButtons(Owner->Preview().GetTool());
}

void CAntiGhostPanelDlg::OnFeather()
{
    if (Owner)
        Owner->Preview().FeatherMask();
}

void CAntiGhostPanelDlg::OnClear()
{
    if (Owner)
        Owner->Preview().ClearMask();
}

void CAntiGhostPanelDlg::OnCopyMerge()
{
    if (Owner)
        Owner->CopyMergeMask();
}

void CAntiGhostPanelDlg::OnZoomIn()
{
    if (Owner)
        Owner->ZoomIn();
}

void CAntiGhostPanelDlg::OnZoomOut()
{
    if (Owner)
        Owner->ZoomOut();
}

void CAntiGhostPanelDlg::OnActual()
{
    if (Owner)
        Owner->ZoomActualPixels();
}

void CAntiGhostPanelDlg::OnFit()
{
    if (Owner)
        Owner->ZoomFit();
}

void CAntiGhostPanelDlg::OnPairChanged()
{
    if (Owner)
        Owner->SelectPair();
}

// The position argument is left aside: BrushSizeChanged reads the slider itself and needs just the
// code, to tell a running drag from its end.
void CAntiGhostPanelDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    if (bar && GetControlIdFromHwnd(bar->m_hWnd) == IDC_GHOST_BRUSH && Owner)
        Owner->BrushSizeChanged(int(code));
}

void CAntiGhostPanelDlg::SelectEntry(int entry)
{
    // LB_SETCURSEL sends no LBN_SELCHANGE, so OnPairChanged does not run and the editor has to be
    // told directly.
    PairList.SendMessage(LB_SETCURSEL, entry);
    if (Owner)
        Owner->SelectPair();
}

// Shows the pairs of the list one after another. The first entry is selected at once rather than
// after the first timer interval; a negative entry means there is nothing to show, and no timer is
// started. Starting again during a tour reuses the timer id, which replaces the running timer.
void CAntiGhostPanelDlg::StartPairTour()
{
    const int entry = m_tour.Start(int(PairList.SendMessage(LB_GETCOUNT)));
    if (entry < 0)
        return;
    SelectEntry(entry);
    SetTimer(kPairTourTimer, kPairTourMs);
}

void CAntiGhostPanelDlg::OnTimer(UINT_PTR id)
{
    if (id != kPairTourTimer) {
        CBlackDlg::OnTimer(id);
        return;
    }
    bool finished = false;
    const int entry = m_tour.Tick(finished);
    // Stopping the timer and showing the entry are decided separately, so a tick that ends the
    // tour can still have its entry selected.
    if (finished)
        KillTimer(kPairTourTimer);
    if (entry >= 0)
        SelectEntry(entry);
}

// ---------------------------------------------------------------------------------------------
// "Identify Ghosts"

BEGIN_MESSAGE_MAP(CAntiGhostFindDlg, CBlackDlg)
    ON_BN_CLICKED(IDC_FIND_DEFAULT, OnDefault)
END_MESSAGE_MAP()

CAntiGhostFindDlg::CAntiGhostFindDlg(CWnd* parent) : CBlackDlg(kGhostFindTemplate, parent) {}

BOOL CAntiGhostFindDlg::OnInitDialog()
{
    CBlackDlg::OnInitDialog();
    SetSliderRange(IDC_FIND_SCOPE, 80, 400, Scope, 0);
    AddSliderTick(IDC_FIND_SCOPE, 100, TRUE);
    SetSliderDragMode(IDC_FIND_SCOPE, TRUE, FALSE, 1.0f);
    SetSliderRange(IDC_FIND_SHAPE, 40, 200, MaskShape, 0);
    AddSliderTick(IDC_FIND_SHAPE, 100, TRUE);
    if (auto* slider = dynamic_cast<CBlackSlider*>(GetControl(IDC_FIND_SHAPE)))
        slider->SetEndLabels("Tight", "Loose");
    SetSliderRange(IDC_FIND_THRESHOLD, 50, 200, Threshold, 0);
    AddSliderTick(IDC_FIND_THRESHOLD, 150, TRUE);
    if (auto* slider = dynamic_cast<CBlackSlider*>(GetControl(IDC_FIND_THRESHOLD)))
        slider->SetEndLabels("Min", "Max");
    ::CheckDlgButton(m_hWnd, IDC_FIND_ALL_PAIRS, ProcessAll ? BST_CHECKED : BST_UNCHECKED);
    if (CWnd* check = GetControl(IDC_FIND_ALL_PAIRS))
        check->SendMessage(BM_SETCHECK, ProcessAll ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CAntiGhostFindDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_FIND_SCOPE_HEAD, m_heads[0]);
    DDX_Control(dx, IDC_FIND_TUNING_HEAD, m_heads[1]);
}

// Moves the sliders only; the fields change in OnOK, so Cancel still discards the defaults. The
// numbers repeat the initial values of Scope, MaskShape and Threshold in the class and must be
// changed together with them. The choice of all pairs is left as it is.
void CAntiGhostFindDlg::OnDefault()
{
    SetSliderPos(IDC_FIND_SCOPE, 150);
    SetSliderPos(IDC_FIND_SHAPE, 100);
    SetSliderPos(IDC_FIND_THRESHOLD, 150);
}

// The controls are read before EndDialog, because Detect takes the values from the fields after
// DoModal has returned and the window is gone.
void CAntiGhostFindDlg::OnOK()
{
    ProcessAll = ::IsDlgButtonChecked(m_hWnd, IDC_FIND_ALL_PAIRS) == BST_CHECKED ? 1 : 0;
    Scope = GetSliderPos(IDC_FIND_SCOPE);
    MaskShape = GetSliderPos(IDC_FIND_SHAPE);
    Threshold = GetSliderPos(IDC_FIND_THRESHOLD);
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------------------------
// The editor

BEGIN_MESSAGE_MAP(CAntiGhostDlg, CBlackDlg)
    ON_WM_SIZE()
    ON_WM_MOUSEWHEEL()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CAntiGhostDlg::CAntiGhostDlg(CWnd* parent, GhostEditorState& state)
    : CBlackDlg(kGhostEditorTemplate, parent), m_state(state)
{
}

// Destroys the window while the members still exist, so messages sent during its destruction meet
// a complete editor.
CAntiGhostDlg::~CAntiGhostDlg()
{
    // A detection whose question or box is answering messages stops when they return.
    *m_closed = true;
    if (m_hWnd)
        DestroyWindow();
}

BOOL CAntiGhostDlg::CreateOver(CWnd* parent, CWnd* placeholder)
{
    const CRect rect = RectOverPlaceholder(parent, placeholder);
    // Stored before Create, since OnInitDialog runs inside that call and moves the window to this
    // rectangle.
    Placement = rect;
    if (!Create(kGhostEditorTemplate, parent))
        return FALSE;
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void CAntiGhostDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_EDITOR_PLACEHOLDER, m_placeholder);
}

// Builds the editor in a fixed order: preview, panel, pair list, first pair, layout, zoom. Without
// a reference pair it stops before any of this, which is why Layout, SelectPair and OnMouseWheel
// test for window handles first.
BOOL CAntiGhostDlg::OnInitDialog()
{
    if (!m_state.ReferencePair)
        return FALSE;  // an empty window: no controls, no preview, no panel
    m_preview.SetImageA(m_state.ReferencePair);
    // A stored zoom below 1, such as 0.5, starts as 1.0. The ZoomFit at the end replaces it when a
    // fitting factor is found.
    m_preview.View().Zoom = std::max(1.0, m_state.Zoom);
    CBlackDlg::OnInitDialog();
    MoveWindow(Placement);

    m_preview.CreateOver(this, &m_placeholder);
    m_preview.SetChangedFlag(&m_state.Changed);
    m_preview.SizeDisplay();
    m_preview.SetBrushSize(m_state.BrushSize);
    m_placeholder.ShowWindow(SW_HIDE);

    // Must precede CreatePanel, whose OnInitDialog gives this value to the slider. The slider
    // counts in brush size times kBrushSliderScale.
    m_panel.SliderValue = m_state.BrushSize * kBrushSliderScale;
    m_panel.CreatePanel(this);

    int entry = 0;
    for (const auto& pair : m_state.Pairs) {
        // The reference is not a pair to edit. Since entry advances only for listed images, names
        // stay consecutive: with the reference second of three, the other two get names 0 and 1.
        if (pair.get() == m_state.ReferencePair)
            continue;
        const int at = int(m_panel.PairList.SendMessage(
            LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(GhostPairName(entry)))));
        // The data goes to the index that LB_ADDSTRING returned, which ties name and image
        // together. The list holds a plain pointer; the image stays owned by the state's Pairs, so
        // it must not be removed there while it is listed.
        m_panel.PairList.SendMessage(LB_SETITEMDATA, at, reinterpret_cast<LPARAM>(pair.get()));
        ++entry;
    }
    m_panel.PairList.SendMessage(LB_SETCURSEL, 0);
    const LRESULT first = m_panel.PairList.SendMessage(LB_GETITEMDATA, 0);
    // When the reference is the sole image the list is empty and LB_GETITEMDATA gives LB_ERR,
    // which must not be cast to an image pointer.
    if (first != LB_ERR && first)
        m_preview.SetImageB(reinterpret_cast<CISImageEx*>(first));

    m_preview.SetScrollPosition(0, 0, FALSE);
    m_preview.SetTool(kToolPaint);
    // Layout comes before ZoomFit, which works from the preview's display size.
    Layout();
    ZoomFit();
    return TRUE;
}

// Keeps the panel at its own width on the right and gives the preview the rest less the gap: a
// client 1000 wide with a panel of 200 puts the panel at 800 and leaves the preview 790. The
// handle test matters because a size message can arrive when the preview exists but the panel does
// not yet.
void CAntiGhostDlg::Layout()
{
    if (!m_panel.m_hWnd || !m_preview.m_hWnd)
        return;
    CRect panel, client;
    m_panel.GetWindowRect(&panel);
    GetClientRect(&client);
    const int p = panel.Width();
    m_panel.MoveWindow(client.Width() - p, 0, p, client.Height());
    // A view narrower than its panel leaves an empty preview, which keeps its zoom.
    m_preview.MoveWindow(0, 0, std::max(0, client.Width() - p - kPreviewPanelGap), client.Height());
}

void CAntiGhostDlg::OnSize(UINT type, int cx, int cy)
{
    CBlackDlg::OnSize(type, cx, cy);
    if (m_preview.m_hWnd)
        Layout();
}

void CAntiGhostDlg::Recompose()
{
    m_preview.ComposeView();
    m_preview.RedrawNow();
}

// Takes the image from the selected entry's item data. With no selection, or an entry without an
// image, the preview keeps its image B and is merely redrawn.
void CAntiGhostDlg::SelectPair()
{
    if (m_panel.PairList.m_hWnd) {
        const LRESULT sel = m_panel.PairList.SendMessage(LB_GETCURSEL);
        const LRESULT data = sel == LB_ERR ? 0 : m_panel.PairList.SendMessage(LB_GETITEMDATA, sel);
        if (data && data != LB_ERR) {
            m_preview.SetImageB(reinterpret_cast<CISImageEx*>(data));
            m_preview.ComposeView();
        }
    }
    m_preview.RedrawNow();
}

// Asks the state for the index instead of using the list selection: the list leaves out the
// reference, so its positions can differ from those in Pairs.
int CAntiGhostDlg::CurrentIndex() const
{
    return m_state.IndexOf(m_preview.GetImageB());
}

void CAntiGhostDlg::ZoomIn()
{
    double next;
    if (ZoomInFactor(m_preview.GetZoom(), next))
        m_preview.SetZoom(next);
}

void CAntiGhostDlg::ZoomOut()
{
    const GhostView& v = m_preview.View();
    double next;
    if (ZoomOutFactor(v.Zoom, v.ImageWidth(), v.ImageHeight(), v.DisplayWidth, v.DisplayHeight, next))
        m_preview.SetZoom(next);
}

void CAntiGhostDlg::ZoomFit()
{
    const GhostView& v = m_preview.View();
    double next;
    if (FitFactor(v.ImageWidth(), v.ImageHeight(), v.DisplayWidth, v.DisplayHeight, next))
        m_preview.SetZoom(next);
}

void CAntiGhostDlg::ZoomActualPixels()
{
    m_preview.SetZoom(1.0);
}

BOOL CAntiGhostDlg::OnMouseWheel(UINT flags, short delta, CPoint pt)
{
    if (delta == 0 || !m_preview.m_hWnd)
        return TRUE;
    if (IsKeyDown(VK_CONTROL) || m_preview.IsRightPanning()) {
        // The wheel helper takes the slider's scaled position but returns a plain brush size,
        // which is why the result is multiplied again before it goes back to the slider.
        const int size = WheelBrushSize(m_panel.GetSliderPos(IDC_GHOST_BRUSH), delta);
        m_panel.SetSliderPos(IDC_GHOST_BRUSH, size * kBrushSliderScale);
        m_preview.SetBrushSize(size);
        m_preview.Invalidate(FALSE);
    } else if (delta > 0) {
        ZoomIn();
    } else {
        ZoomOut();
    }
    return TRUE;
}

// While the slider moves, just an outline of the new size is shown in the middle of the preview;
// the brush itself is set once, at SB_ENDSCROLL. The division drops fractions: with SliderValue's
// scale of ten, position 605 gives size 60.
void CAntiGhostDlg::BrushSizeChanged(int code)
{
    const int size = m_panel.GetSliderPos(IDC_GHOST_BRUSH) / kBrushSliderScale;
    const GhostView& v = m_preview.View();
    m_preview.ShowBrushAt(true, CPoint(v.DisplayWidth / 2, v.DisplayHeight / 2), size);
    m_preview.RedrawNow();
    if (code == SB_ENDSCROLL) {
        m_preview.ShowBrushAt(false, CPoint(-1, -1));
        m_preview.SetBrushSize(size);
        m_preview.RedrawNow();
    }
}

void CAntiGhostDlg::IdentifyGhosts()
{
    if (m_detecting)
        return;
    // This local share keeps the flag alive after the editor and its m_closed are gone, so both
    // Detect and the test below can still read it. m_detecting is a member and may be reset only
    // if the editor still exists.
    const std::shared_ptr<bool> closed = m_closed;
    m_detecting = true;
    Detect(*closed);
    if (!*closed)
        m_detecting = false;
}

void CAntiGhostDlg::Detect(const bool& closed)
{
    ZoomFit();
    CAntiGhostFindDlg find(this);
    find.ProcessAll = m_state.ProcessAll;
    find.Scope = m_state.Scope;
    find.MaskShape = m_state.MaskShape;
    find.Threshold = m_state.Threshold;
    const INT_PTR answer = find.DoModal();
    // The flag is tested before the state is written. A cancelled dialog leaves the stored
    // settings unchanged, since the dialog worked on copies.
    if (closed || answer != IDOK)
        return;
    m_state.ProcessAll = find.ProcessAll;
    m_state.Scope = find.Scope;
    m_state.MaskShape = find.MaskShape;
    m_state.Threshold = find.Threshold;

    if (!m_state.ProcessAll) {
        const BOOL found = m_preview.DetectGhosts(m_state.Scope, m_state.MaskShape, m_state.Threshold);
        Recompose();
        if (!found)
            ShowEngineMessage(kNoGhostsPair, MB_OK);
        return;
    }
    const int entries = int(m_panel.PairList.SendMessage(LB_GETCOUNT));
    CProgressDlg progress("Automatic Ghost Mask", nullptr);
    progress.Create(nullptr);
    progress.SetStatus("Calculating, please wait");
    progress.SetRange(0, entries);
    // The loop puts each listed image into the preview in turn, because DetectGhosts works on the
    // current pair. The user's pair is put back afterwards.
    CISImageEx* remembered = m_preview.GetImageB();
    bool any = false;
    for (int i = 0; i < entries; ++i) {
        const LRESULT data = m_panel.PairList.SendMessage(LB_GETITEMDATA, i);
        if (!data || data == LB_ERR)
            continue;
        m_preview.SetImageB(reinterpret_cast<CISImageEx*>(data));
        if (m_preview.DetectGhosts(m_state.Scope, m_state.MaskShape, m_state.Threshold))
            any = true;
        progress.SetPos(i + 1);  // answers messages: the editor may be gone after it
        if (closed)
            return;  // the box goes with this function; nothing is told about the rest
    }
    progress.DestroyWindow();
    // Tested again, as destroying the box can also let messages through, and the next line uses a
    // member.
    if (closed)
        return;
    m_preview.SetImageB(remembered);
    Recompose();
    if (any)
        m_panel.StartPairTour();
    else
        ShowEngineMessage(kNoGhostsAll, MB_OK);
}

void CAntiGhostDlg::CopyMergeMask()
{
    MessageYesNo ask(m_closed);
    if (m_state.CopyMergeMask(CurrentIndex(), &ask))
        Recompose();
}

// The leading :: selects the free function; without it the name would mean this method.
void CAntiGhostDlg::PrepareMasks()
{
    ::PrepareMasks(m_state.ReferencePair);
}

BOOL CAntiGhostDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN))
        return TRUE;  // neither closes the editor nor its panel
    return CBlackDlg::PreTranslateMessage(msg);
}
