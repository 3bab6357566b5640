/*
 * Runs the alignment editor window: keys, panning, timers and pane commands change the shared
 * AlignEditorState, and the preview shows the result. A change of position usually crops the
 * reference, then SelectImage brings in the chosen pair and RenderPreview mixes both into the
 * preview's display. The searches call back through the hook methods to select pairs and report
 * progress. Their progress box answers messages, which may delete this editor in the middle of a
 * search, so code that goes on after one must check a copy of m_closed before it touches a member.
 */
#include "align/windows/CAlignDialog.h"

#include "align/windows/EditorWindows.h"
#include "align/AlignApply.h"
#include "align/AlignSearch.h"
#include "image/SourceImage.h"
#include "platform/fw/CScrollBar.h"
#include "platform/fw/TimerRuns.h"
#include "ui/controls/CProgressDlg.h"

BEGIN_MESSAGE_MAP(CAlignDialog, CBlackDlg)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CAlignDialog::CAlignDialog(CWnd* parent, AlignEditorState& state, IEditorHost& host)
    : CBlackDlg(kAlignDialogTemplate, parent), m_state(state), m_host(host)
{
}

CAlignDialog::~CAlignDialog()
{
    // A search whose box is answering its messages stops when they return.
    *m_closed = true;
    if (m_progress && m_progress->m_hWnd)
        m_progress->DestroyWindow();
    // This drops only the editor's own reference; a ProgressPosition call still on the stack holds
    // another, so the box object outlives its running SetPos.
    m_progress.reset();
    if (m_hWnd)
        DestroyWindow();
}

BOOL CAlignDialog::CreateOver(CWnd* parent, CWnd* placeholder)
{
    const CRect rect = RectOverPlaceholder(parent, placeholder);
    // Placement has to be set before Create, because OnInitDialog runs during the creation and
    // moves the window there.
    Placement = rect;
    if (!Create(kAlignDialogTemplate, parent))
        return FALSE;
    ShowWindow(SW_SHOWNORMAL);
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void CAlignDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kAlignPlaceholderId, m_placeholder);
}

// The crops follow the display size, so this must run after each CreateDisplay; ShowDragFrame
// draws nothing while the two sizes differ.
void CAlignDialog::AllocateCrops()
{
    m_state.AllocateCrops(int(m_preview.Display.Width), int(m_preview.Display.Height));
}

BOOL CAlignDialog::OnInitDialog()
{
    CBlackDlg::OnInitDialog();
    m_preview.Owner = &m_state;
    m_state.PairNames.clear();
    m_state.PairImages.clear();

    MoveWindow(Placement);
    m_placeholder.MoveWindow(Placement.left, Placement.top, Placement.Width(), Placement.Height());
    m_preview.CreateOver(this, &m_placeholder);
    m_preview.CreateDisplay();
    m_placeholder.ShowWindow(SW_HIDE);
    AllocateCrops();

    m_state.BuildPairs();
    m_state.SelectedPair = 0;
    m_host.NotifyPanes(3, 7, 0);
    if (m_state.Reference) {
        m_state.CropImages(m_state.Reference, nullptr, false);
        SelectImage();
        m_state.CropX = m_state.CropY = 0;
    }
    m_host.NotifyPanes(3, 6, 0);
    if (m_state.AutoAlignOnOpen) {
        if (int* needRealign = m_host.NeedRealign())
            *needRealign = 0;
        // A non-null m_autoAlignWait also marks the opening alignment as still due:
        // RunOpeningAlignment and OnTimer both test it, and whichever comes first does the work.
        m_autoAlignWait = std::make_unique<ScopedEngineWait>();
        SetTimer(kAutoAlignTimer, kAutoAlignDelayMs);
    }
    return TRUE;
}

void CAlignDialog::SelectImage()
{
    // On failure the panes and the picture stay as they were. Success must mean that Current is
    // set, as it is dereferenced next.
    if (!m_state.SelectImage())
        return;
    if (!m_state.Current->GhostMask)
        m_preview.ToolMode = -1;
    UpdateData(FALSE);
    RefreshAlignPanes();
    m_host.NotifyPanes(3, 6, 0);
    RenderPreview();
}

void CAlignDialog::RenderPreview()
{
    if (!m_state.Reference || !m_state.Current || m_preview.Display.IsEmpty())
        return;  // nothing to mix without both images or without a display
    // The state writes straight into the display's pixels, so they are complete before the preview
    // is invalidated.
    const AlignPreviewInfo info = m_state.RenderPreview(
        m_preview.Display.GetPixels(), int(m_preview.Display.Width), int(m_preview.Display.Height));
    m_preview.SetPreviewInfo(info);
    if (m_preview.m_hWnd)
        m_preview.Invalidate(FALSE);
}

void CAlignDialog::RefreshAlignPanes()
{
    m_host.NotifyPanes(3, 5, 0);
    m_host.NotifyPanes(4, 5, 0);
}

void CAlignDialog::ShowOverlay()
{
    m_state.DifferenceMode = 0;
    m_state.XorMode = 0;
    RenderPreview();
}

void CAlignDialog::ShowDifference()
{
    m_state.DifferenceMode = 1;
    m_state.XorMode = 0;
    RenderPreview();
    ShowHelpPage("diff.htm");
}

void CAlignDialog::ShowXor()
{
    m_state.XorMode = 1;
    if (m_state.Reference && m_state.Current)
        m_state.CropImages(m_state.Reference, m_state.Current, false);  // computes the medians
    RenderPreview();
    ShowHelpPage("diff.htm");
}

void CAlignDialog::SetRotationCentre()
{
    // The comparison has to come before the assignments, which make both sides equal.
    const bool moved = m_state.RotationCentreX != m_state.CropX ||
                       m_state.RotationCentreY != m_state.CropY;
    m_state.RotationCentreX = m_state.CropX;
    m_state.RotationCentreY = m_state.CropY;
    if (moved && m_state.Current)
        m_state.AlignmentChanged = 1;  // a new centre must reach the record when the step ends
    RenderPreview();
    m_host.NotifyPanes(3, 6, 0);
    ShowHelpPage("align_set.htm");
}

void CAlignDialog::JumpTo(JumpTarget target)
{
    // Only the centre jump goes on without a reference; it then passes an image size of 0 x 0.
    if (target != JumpTarget::Center && !m_state.Reference)
        return;
    const int w = m_state.Reference ? m_state.Reference->Width : 0;
    const int h = m_state.Reference ? m_state.Reference->Height : 0;
    JumpCropPosition(target, int(m_preview.Display.Width), int(m_preview.Display.Height), w, h,
                     m_state.CropX, m_state.CropY);
    if (m_state.Reference) {
        m_state.CropImages(m_state.Reference, nullptr, false);
        // SelectImage also renders, so the jump needs no RenderPreview of its own.
        SelectImage();
    }
}

void CAlignDialog::AutoAlignDifference()
{
    // The leading :: reaches the free function, which the member of the same name would otherwise
    // hide. The same holds for the three searches below.
    if (!Searching())
        ::AutoAlignDifference(m_state, *this, m_host.NeedRealign());
}

void CAlignDialog::PreciseAlign()
{
    if (!Searching())
        ::PreciseAlign(m_state, *this, m_host.NeedRealign());
}

void CAlignDialog::QuickAlignAll()
{
    if (!Searching())
        ::QuickAlignAll(m_state, *this, m_host.NeedRealign());
}

void CAlignDialog::PreciseAlignAll()
{
    if (!Searching())
        ::PreciseAlignAll(m_state, *this, m_host.NeedRealign());
}

void CAlignDialog::ApplyAlignmentToAll()
{
    ::ApplyAlignmentToAll(m_state, *this, m_host.NeedNewHDR());
}

void CAlignDialog::SelectImage(AlignEditorState&)
{
    // The argument can be ignored, because the searches started here are given m_state itself.
    SelectImage();
}

void CAlignDialog::SearchDone(AlignEditorState&)
{
    RefreshAlignPanes();
    RenderPreview();
}

void CAlignDialog::ProgressBegin(const char* caption, int range)
{
    // From here until ProgressEnd, Searching() is true and the search commands do nothing.
    m_progress = std::make_shared<CProgressDlg>(caption, nullptr);
    m_progress->Create(nullptr);
    m_progress->SetRange(0, range);
    m_progress->SetFileName("File");
}

bool CAlignDialog::ProgressPosition(int position)
{
    // Without a box no messages are answered here, so the run may simply go on.
    if (!m_progress)
        return true;
    // The box answers messages here, and one of them may close the editor (and delete it).
    const std::shared_ptr<bool> closed = m_closed;
    // The local copies keep the flag and the box alive if the editor is deleted inside SetPos.
    // After that call only locals may be used, which is why the result reads `closed` and not
    // m_closed.
    const std::shared_ptr<CProgressDlg> progress = m_progress;
    progress->SetPos(position);
    return !*closed;
}

void CAlignDialog::ProgressStatus(const char* text)
{
    if (m_progress)
        m_progress->SetStatus(text);
}

void CAlignDialog::ProgressEnd()
{
    if (m_progress && m_progress->m_hWnd)
        m_progress->DestroyWindow();
    m_progress.reset();
}

void CAlignDialog::OnSize(UINT type, int cx, int cy)
{
    CBlackDlg::OnSize(type, cx, cy);
    // Size messages can arrive before OnInitDialog has created the preview, for instance from its
    // own MoveWindow.
    if (m_preview.m_hWnd) {
        // Resizing stays set until the timer has fired and OnTimer rebuilds the display, so a drag
        // of the border does not reallocate at each step.
        m_preview.Resizing = 1;
        m_preview.MoveWindow(0, 0, cx, cy);
        SetTimer(kResizeTimer, kResizeDelayMs);  // a new size restarts the wait
    }
}

void CAlignDialog::RunOpeningAlignment()
{
    if (!m_hWnd || !m_autoAlignWait)
        return;
    KillTimer(kAutoAlignTimer);
    // The result can be dropped, since nothing here touches the editor afterwards.
    AlignOnOpening();
}

bool CAlignDialog::AlignOnOpening()
{
    m_state.CropX = m_state.CropY = 0;
    if (m_state.Reference) {
        m_state.CropImages(m_state.Reference, nullptr, false);
        SelectImage();
    }
    // The flag is copied before the search because m_closed itself goes away with the editor.
    const std::shared_ptr<bool> closed = m_closed;
    PreciseAlignAll();
    if (*closed)
        return false;  // this editor is gone
    // Releasing the wait ends the engine wait and also keeps a later timer or step from running
    // the alignment again.
    m_autoAlignWait.reset();
    return true;
}

void CAlignDialog::OnTimer(UINT_PTR id)
{
    // Windows timers repeat, so each one is stopped on its first tick. If the opening alignment
    // then reports the editor closed, the handler must return without reaching the base class, as
    // the object is gone.
    KillTimer(id);
    if (id == kAutoAlignTimer) {
        // Once only: the step may have run it already.
        if (m_autoAlignWait && TimerMayStartRun(m_hWnd, id, kAutoAlignDelayMs) && !AlignOnOpening())
            return;
    } else if (id == kResizeTimer && m_state.Reference && m_state.Current) {
        // The order matters: the new display sets the crop size, the crops are filled at that
        // size, and only then can they be rendered.
        m_preview.Resizing = 0;
        m_preview.CreateDisplay();
        AllocateCrops();
        m_host.NotifyPanes(3, 6, 0);
        m_state.CropImages(m_state.Reference, m_state.Current, false);
        RenderPreview();
    }
    CBlackDlg::OnTimer(id);
}

void CAlignDialog::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // The preview reports panning as scroll messages with itself as the bar, so its window handle
    // tells them from those of a real scroll bar.
    if (bar && m_preview.m_hWnd && bar->m_hWnd == m_preview.m_hWnd) {
        m_state.CropX = m_preview.DragCrop.x;
        m_state.CropY = m_preview.DragCrop.y;
        if (code == kPanEnded) {
            if (m_state.Reference) {
                m_state.CropImages(m_state.Reference, nullptr, false);
                SelectImage();
            }
        } else if (m_state.Reference) {
            // While the drag lasts, only the reference is cropped and a quick frame drawn; the
            // full selection and rendering wait for kPanEnded.
            m_state.CropImages(m_state.Reference, nullptr, true);
            ShowDragFrame();
        }
    }
    Default();
}

void CAlignDialog::ShowDragFrame()
{
    // DragFramePicture receives a bare pixel pointer without a size, so the display must match the
    // crops exactly or the frame is skipped.
    if (m_preview.Display.IsEmpty() || int(m_preview.Display.Width) != m_state.CropWidth ||
        int(m_preview.Display.Height) != m_state.CropHeight)
        return;
    DragFramePicture(m_state, m_preview.Display.GetPixels());
    m_preview.ShownCrop = CPoint(m_state.CropX, m_state.CropY);
    m_preview.Invalidate(FALSE);
}

BOOL CAlignDialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        switch (msg->wParam) {
        case VK_ESCAPE:
        case VK_RETURN:
            return TRUE;  // the editor never closes or confirms by keyboard
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: {
            const NudgeKey key = msg->wParam == VK_LEFT    ? NudgeKey::Left
                                 : msg->wParam == VK_RIGHT ? NudgeKey::Right
                                 : msg->wParam == VK_UP    ? NudgeKey::Up
                                                           : NudgeKey::Down;
            const bool shift = IsKeyDown(VK_SHIFT);
            const bool ctrl = IsKeyDown(VK_CONTROL);
            if (NudgeAlignment(m_state, key, shift, ctrl)) {
                UpdateData(FALSE);
                RenderPreview();
                RefreshAlignPanes();
            }
            // Arrow keys are consumed even when the nudge changed nothing, so they do not move the
            // dialog's focus.
            return TRUE;
        }
        default:
            break;
        }
    }
    return CBlackDlg::PreTranslateMessage(msg);
}
