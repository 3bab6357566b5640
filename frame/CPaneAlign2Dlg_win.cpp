// The Align step's right page.
#include "frame/CPaneAlign2Dlg.h"

#include "frame/AlignPaneEditor.h"
#include "align/AlignEditorState.h"
#include "app/CZELIMDoc.h"
#include "resources/resource.h"

// Drives the open alignment editor from a page of buttons and one check box. A click looks the
// editor up afresh through RightPaneAlignEditor and does nothing when there is none, so no pointer
// is kept between messages. The only value held here is AutoBrightness, which OnPaneNotify copies
// from the editor state to the box and OnAutoBrightness copies back.
BEGIN_MESSAGE_MAP(CPaneAlign2Dlg, CBlackPaneDlg)
    ON_BN_CLICKED(1073, OnCenter)
    ON_BN_CLICKED(1074, OnLeftTop)
    ON_BN_CLICKED(1075, OnRightTop)
    ON_BN_CLICKED(1076, OnLeftBottom)
    ON_BN_CLICKED(1077, OnRightBottom)
    ON_BN_CLICKED(1068, OnOverlay)
    ON_BN_CLICKED(1016, OnDifference)
    ON_BN_CLICKED(1017, OnXor)
    ON_BN_CLICKED(145, OnAutoBrightness)
    ON_CONTROL(STN_CLICKED, 203, OnPreviewCaption)
END_MESSAGE_MAP()

namespace {

// The open editor, or null without a document or editor.
IAlignPaneEditor* RightPaneAlignEditor(AlignEditorState** state = nullptr)
{
    // The state is handed out as soon as the document has one, yet the returned editor can still
    // be null. Callers therefore test the return value; when it is non-null, the state has been
    // set too.
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc || !doc->AlignDialog)
        return nullptr;
    if (state)
        *state = doc->AlignDialog;
    return GetAlignPaneEditor();
}

}  // namespace

CPaneAlign2Dlg::CPaneAlign2Dlg(CWnd* parent) : CBlackPaneDlg(IDD_PANE_ALIGN_RIGHT, parent) {}

void CPaneAlign2Dlg::DoDataExchange(CDataExchange* dx)
{
    CBlackPaneDlg::DoDataExchange(dx);
    DDX_Control(dx, 202, JumpCaption);
    DDX_Control(dx, 203, PreviewCaption);
    DDX_Check(dx, 145, AutoBrightness);
}

BOOL CPaneAlign2Dlg::OnInitDialog()
{
    CBlackPaneDlg::OnInitDialog();
    return TRUE;
}

BOOL CPaneAlign2Dlg::OnPaneMouseWheel(UINT, short, CPoint)
{
    // A visible page reports the wheel as handled although nothing on it scrolls. The window test
    // comes first because IsWindowVisible needs a window.
    return m_hWnd && IsWindowVisible();
}

int CPaneAlign2Dlg::OnPaneNotify(int target, int code, int)
{
    AlignEditorState* state = nullptr;
    if (target != kPaneAlignRight || code != 5 || !RightPaneAlignEditor(&state))
        return 0;
    // The member is set first because UpdateData(FALSE) copies it into the check box.
    AutoBrightness = state->AutoBrightness;
    UpdateData(FALSE);
    return 0;
}

void CPaneAlign2Dlg::OnCenter()
{
    if (IAlignPaneEditor* editor = RightPaneAlignEditor())
        editor->JumpToCenter();
}

void CPaneAlign2Dlg::OnLeftTop()
{
    if (IAlignPaneEditor* editor = RightPaneAlignEditor())
        editor->JumpToLeftTop();
}

void CPaneAlign2Dlg::OnRightTop()
{
    if (IAlignPaneEditor* editor = RightPaneAlignEditor())
        editor->JumpToRightTop();
}

void CPaneAlign2Dlg::OnLeftBottom()
{
    if (IAlignPaneEditor* editor = RightPaneAlignEditor())
        editor->JumpToLeftBottom();
}

void CPaneAlign2Dlg::OnRightBottom()
{
    if (IAlignPaneEditor* editor = RightPaneAlignEditor())
        editor->JumpToRightBottom();
}

void CPaneAlign2Dlg::OnOverlay()
{
    if (IAlignPaneEditor* editor = RightPaneAlignEditor())
        editor->ShowOverlay();
}

void CPaneAlign2Dlg::OnDifference()
{
    if (IAlignPaneEditor* editor = RightPaneAlignEditor())
        editor->ShowDifference();
}

void CPaneAlign2Dlg::OnXor()
{
    if (IAlignPaneEditor* editor = RightPaneAlignEditor())
        editor->ShowXor();
}

void CPaneAlign2Dlg::OnAutoBrightness()
{
    // Reads the new tick into the member first. The state must hold it before the refresh is
    // requested.
    UpdateData(TRUE);
    AlignEditorState* state = nullptr;
    IAlignPaneEditor* editor = RightPaneAlignEditor(&state);
    if (!editor)
        return;
    state->AutoBrightness = AutoBrightness;
    editor->RefreshAndKeepMaximum();
}
