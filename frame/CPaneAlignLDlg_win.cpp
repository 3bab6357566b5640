// The Align step's left page.
#include "frame/CPaneAlignLDlg.h"

#include "frame/AlignPaneEditor.h"
#include "align/AlignEditorState.h"
#include "image/SourceImage.h"
#include "app/CZELIMDoc.h"
#include "resources/resource.h"
#include "ui/controls/CBlackEdit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Mirrors the current image's offsets, angle and search options between the page's controls and
// the open alignment editor. OnPaneNotify brings the editor's values in, while the change, reset
// and option handlers write them to AlignEditorState and, for offsets and angle, ask the editor to
// store and redraw. Writing an edit raises its change handler as well, so the handlers compare
// with the state before they set AlignmentChanged. Editor() is asked anew in each handler, because
// the editor can be closed while the page stays.
BEGIN_MESSAGE_MAP(CPaneAlignLDlg, CBlackPaneDlg)
    ON_CONTROL(EN_CHANGE, 1062, OnOffsetXChange)
    ON_CONTROL(EN_CHANGE, 1063, OnOffsetYChange)
    ON_CONTROL(EN_CHANGE, 1004, OnAngleChange)
    ON_BN_CLICKED(1065, OnQuickAlign)
    ON_BN_CLICKED(1210, OnPreciseAlign)
    ON_BN_CLICKED(1066, OnQuickAlignAll)
    ON_BN_CLICKED(1211, OnPreciseAlignAll)
    ON_BN_CLICKED(1020, OnSetRotationCentre)
    ON_BN_CLICKED(143, OnSearchOption)
    ON_BN_CLICKED(144, OnSearchOption)
    ON_BN_CLICKED(1090, OnResetX)
    ON_BN_CLICKED(1089, OnResetY)
    ON_BN_CLICKED(1087, OnResetAngle)
    ON_CONTROL(LBN_SELCHANGE, 1078, OnPairChanged)
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {

constexpr int kAlignTextLimit = 32;
constexpr int kAlignPaneOffsetRange = 50;
// The slider works in whole steps, so 450 with the scale of 100 gives -4.5 to 4.5 degrees; step
// 125 stands for 1.25.
constexpr int kAlignPaneAngleRange = 450;  // hundredths of a degree
constexpr double kAlignPaneAngleScale = 100.0;
// An angle of one third is shown as 0.333333333333333, off by about 3e-16 and so far inside this
// tolerance.
constexpr double kShownAngleTolerance = 1e-9;
constexpr float kAlignDragSensitivity = 0.5f;
constexpr int kAlignSliders[] = {1064, 1003, 1005};
constexpr int kAlignEdits[] = {1062, 1063, 1004};

}  // namespace

CPaneAlignLDlg::CPaneAlignLDlg(CWnd* parent) : CBlackPaneDlg(IDD_PANE_ALIGN_LEFT, parent) {}

// Reading fills the members from the edits and writing does the reverse. Offsets go through
// strtol, so an empty text or a lone minus sign gives 0 and "12abc" gives 12. The buffer has one
// place more than the text limit for the closing zero, and longer text is cut.
void CPaneAlignLDlg::DoDataExchange(CDataExchange* dx)
{
    CBlackPaneDlg::DoDataExchange(dx);
    DDX_Control(dx, 202, AutoCaption);
    DDX_Control(dx, 1071, CentreText);
    DDX_Control(dx, 1018, PairsCaption);
    DDX_Control(dx, 1078, PairList);
    DDX_Check(dx, 143, MovementSearch);
    DDX_Check(dx, 144, RotationSearch);
    char text[kAlignTextLimit + 1] = {};
    if (dx->m_bSaveAndValidate) {
        // Read as the text-changed handlers read them: no message for a half-typed number.
        ::GetDlgItemTextA(m_hWnd, 1062, text, sizeof text);
        OffsetX = (int)std::strtol(text, nullptr, 10);
        ::GetDlgItemTextA(m_hWnd, 1063, text, sizeof text);
        OffsetY = (int)std::strtol(text, nullptr, 10);
        ::GetDlgItemTextA(m_hWnd, 1004, text, sizeof text);
        double angle = 0.0;
        // Text that does not parse leaves Angle at its last good value.
        if (CBlackDlg::StringToDouble(text, angle))
            Angle = angle;
        return;
    }
    ::SetDlgItemInt(m_hWnd, 1062, (UINT)OffsetX, TRUE);
    ::SetDlgItemInt(m_hWnd, 1063, (UINT)OffsetY, TRUE);
    std::snprintf(text, sizeof text, "%.15g", Angle);
    ::SetDlgItemTextA(m_hWnd, 1004, text);
}

BOOL CPaneAlignLDlg::OnInitDialog()
{
    CBlackPaneDlg::OnInitDialog();
    SetSliderRange(1064, -kAlignPaneOffsetRange, kAlignPaneOffsetRange, 0, 0);
    SetSliderRange(1003, -kAlignPaneOffsetRange, kAlignPaneOffsetRange, 0, 0);
    SetSliderRange(1005, -kAlignPaneAngleRange, kAlignPaneAngleRange, 0, 0);
    // The offset sliders match their edits one to one, while the angle slider needs the scale
    // between its steps and the degrees in the edit.
    LinkSliderEdit(1064, 1062, 1, 0);
    LinkSliderEdit(1003, 1063, 1, 0);
    LinkSliderEditInverse(1005, 1004, kAlignPaneAngleScale, 0);
    for (int id : kAlignSliders)
        SetSliderDragMode(id, TRUE, TRUE, kAlignDragSensitivity);
    return TRUE;
}

// Sets both pointers on every path, which is why callers can leave them uninitialised. Either may
// be null after a false result, so neither may be used then.
bool CPaneAlignLDlg::Editor(AlignEditorState*& state, IAlignPaneEditor*& editor) const
{
    CZELIMDoc* doc = GetActiveDoc();
    state = doc ? doc->AlignDialog : nullptr;
    editor = GetAlignPaneEditor();
    return state && editor;
}

int CPaneAlignLDlg::OnPaneNotify(int target, int code, int)
{
    AlignEditorState* state;
    IAlignPaneEditor* editor;
    if (target != kPaneAlignLeft || !Editor(state, editor))
        return 0;
    if (code == 5) {
        // All three members are loaded before UpdateData, since it writes the edits from them and
        // their change handlers then find values equal to the state. The sliders follow last,
        // taking their places from the edits.
        OffsetX = state->OffsetX;
        OffsetY = state->OffsetY;
        Angle = state->RotationAngle;
        UpdateData(FALSE);
        MoveSlidersToEdits();
    } else if (code == 6) {
        ShowCentre(*state);
    } else if (code == 7) {
        PairList.ResetContent();
        for (size_t i = 0; i < state->PairNames.size(); ++i) {
            // The row returned by AddString is used for the item data, as a list box may place a
            // string elsewhere than at the end.
            const int row = PairList.AddString(state->PairNames[i]);
            // There may be fewer images than names; the rows beyond them carry null. The list
            // holds a bare pointer and does not own the image.
            void* data = i < state->PairImages.size() ? state->PairImages[i] : nullptr;
            PairList.SendMessage(LB_SETITEMDATA, (WPARAM)row, (LPARAM)data);
        }
        PairList.SetCurSel(state->SelectedPair);
    }
    return 0;
}

void CPaneAlignLDlg::ShowCentre(const AlignEditorState& state)
{
    CString text;
    text.Format("C:%d,%d", state.RotationCentreX, state.RotationCentreY);
    CentreText.SetWindowText(text);
}

void CPaneAlignLDlg::MoveSlidersToEdits()
{
    for (int id : kAlignEdits)
        if (auto* edit = dynamic_cast<CBlackEdit*>(FindBlackControl(id)))
            edit->UpdateBuddySlider();
}

// Shared by both offset edits: the text is parsed, put into the member and the state, then stored
// and drawn. Without a current image there is nothing to move, so the text is ignored.
void CPaneAlignLDlg::OffsetChanged(int editId, bool horizontal)
{
    AlignEditorState* state;
    IAlignPaneEditor* editor;
    if (!Editor(state, editor) || !editor->HasCurrentImage())
        return;
    char text[kAlignTextLimit + 1] = {};
    ::GetDlgItemTextA(m_hWnd, editId, text, sizeof text);
    const int value = (int)std::strtol(text, nullptr, 10);
    // Showing the editor's values rewrites the edits too: only a changed value is a hand edit.
    int& held = horizontal ? state->OffsetX : state->OffsetY;
    // Must be worked out before the state is overwritten below. With 12 in the state, the text
    // "12" redraws but marks nothing, while "13" marks the alignment as changed.
    const bool edited = held != value;
    (horizontal ? OffsetX : OffsetY) = value;
    held = value;
    editor->StoreAlignment();
    editor->RenderPreview();
    if (edited)
        state->AlignmentChanged = 1;
}

void CPaneAlignLDlg::OnOffsetXChange()
{
    OffsetChanged(1062, true);
}

void CPaneAlignLDlg::OnOffsetYChange()
{
    OffsetChanged(1063, false);
}

void CPaneAlignLDlg::OnAngleChange()
{
    AlignEditorState* state;
    IAlignPaneEditor* editor;
    if (!Editor(state, editor))
        return;
    char text[kAlignTextLimit + 1] = {};
    ::GetDlgItemTextA(m_hWnd, 1004, text, sizeof text);
    double angle = 0.0;
    // A half-typed number that cannot be parsed stops here, so the state and the preview keep the
    // previous angle.
    if (!CBlackDlg::StringToDouble(text, angle))
        return;
    // The shown text rounds the angle; within that it is the same angle, not an edit.
    const bool edited = std::abs(state->RotationAngle - angle) > kShownAngleTolerance;
    Angle = angle;
    state->RotationAngle = angle;
    editor->StoreAlignment();
    editor->RenderPreview();
    if (edited)
        state->AlignmentChanged = 1;
}

void CPaneAlignLDlg::OnQuickAlign()
{
    AlignEditorState* state;
    IAlignPaneEditor* editor;
    if (!Editor(state, editor))
        return;
    // Marked before the search starts, so the alignment counts as changed whatever the search
    // finds.
    state->AlignmentChanged = 1;
    editor->AutoAlignDifference();
}

void CPaneAlignLDlg::OnPreciseAlign()
{
    AlignEditorState* state;
    IAlignPaneEditor* editor;
    if (!Editor(state, editor))
        return;
    state->AlignmentChanged = 1;
    editor->PreciseAlign();
}

void CPaneAlignLDlg::OnQuickAlignAll()
{
    AlignEditorState* state;
    IAlignPaneEditor* editor;
    if (!Editor(state, editor))
        return;
    state->AlignmentChanged = 1;
    editor->QuickAlignAll();
}

void CPaneAlignLDlg::OnPreciseAlignAll()
{
    AlignEditorState* state;
    IAlignPaneEditor* editor;
    if (!Editor(state, editor))
        return;
    state->AlignmentChanged = 1;
    editor->PreciseAlignAll();
}

void CPaneAlignLDlg::OnSetRotationCentre()
{
    AlignEditorState* state;
    IAlignPaneEditor* editor;
    if (Editor(state, editor))
        editor->SetRotationCentre();
}

// Copies the whole set of members, not just the one that changed, so they must be up to date
// before the call.
void CPaneAlignLDlg::WriteValuesToEditor(AlignEditorState& state) const
{
    state.RotationAngle = Angle;
    state.OffsetX = OffsetX;
    state.OffsetY = OffsetY;
    state.SearchMovement = MovementSearch;
    state.SearchRotation = RotationSearch;
}

void CPaneAlignLDlg::OnSearchOption()
{
    AlignEditorState* state;
    IAlignPaneEditor* editor;
    if (!Editor(state, editor))
        return;
    // Reads the edits along with the two boxes, so the full copy that follows does not put old
    // offsets or an old angle into the state.
    UpdateData(TRUE);
    WriteValuesToEditor(*state);
}

// Expects the caller to have zeroed its member already. The edits are written first, then the
// state is set from the members, and only then does the editor store and draw, so both work with
// the reset value. AlignmentChanged is set even if the value was zero before.
void CPaneAlignLDlg::FinishReset(AlignEditorState& state, IAlignPaneEditor& editor)
{
    UpdateData(FALSE);
    WriteValuesToEditor(state);
    editor.StoreAlignment();
    editor.RenderPreview();
    state.AlignmentChanged = 1;
    MoveSlidersToEdits();
}

void CPaneAlignLDlg::OnResetX()
{
    AlignEditorState* state;
    IAlignPaneEditor* editor;
    if (!Editor(state, editor) || !editor->HasCurrentImage())
        return;
    OffsetX = 0;
    FinishReset(*state, *editor);
}

void CPaneAlignLDlg::OnResetY()
{
    AlignEditorState* state;
    IAlignPaneEditor* editor;
    if (!Editor(state, editor) || !editor->HasCurrentImage())
        return;
    OffsetY = 0;
    FinishReset(*state, *editor);
}

void CPaneAlignLDlg::OnResetAngle()
{
    AlignEditorState* state;
    IAlignPaneEditor* editor;
    if (!Editor(state, editor))
        return;
    Angle = 0.0;
    // Resetting the angle also returns the rotation centre to 0,0, and the text is refreshed here
    // because FinishReset does not touch it.
    state->RotationCentreX = 0;
    state->RotationCentreY = 0;
    ShowCentre(*state);
    FinishReset(*state, *editor);
}

void CPaneAlignLDlg::OnPairChanged()
{
    AlignEditorState* state;
    IAlignPaneEditor* editor;
    const int selected = PairList.GetCurSel();
    // GetCurSel gives a negative value without a selection, which must not reach SelectedPair.
    if (!Editor(state, editor) || selected < 0)
        return;
    state->SelectedPair = selected;
    editor->RefreshAndKeepMaximum();
}

void CPaneAlignLDlg::ForwardWheel(UINT flags, short delta, CPoint screenPoint)
{
    for (int id : kAlignSliders)
        ForwardWheelToSlider(id, flags, delta, screenPoint);
    for (int id : kAlignEdits)
        ForwardWheelToEdit(id, flags, delta, screenPoint);
}

BOOL CPaneAlignLDlg::OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint)
{
    if (!m_hWnd || !IsWindowVisible())
        return 0;
    ForwardWheel(flags, delta, screenPoint);
    // The wheel counts as handled whenever the page is visible, whether or not a slider or edit
    // made use of it.
    return 1;
}

BOOL CPaneAlignLDlg::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    // WM_MOUSEWHEEL delivers its point in screen coordinates, so it can be forwarded without
    // conversion.
    ForwardWheel(flags, delta, point);
    return CBlackPaneDlg::OnMouseWheel(flags, delta, point);
}
