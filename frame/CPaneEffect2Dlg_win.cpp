// The Effects step's right page: histogram, and the parameters or curve of the current layer.
#include "frame/CPaneEffect2Dlg.h"

#include "platform/userdata/CUserData.h"
#include "app/CZELIMDoc.h"
#include "image/CQuickBitmap.h"
#include "platform/fw/CScrollBar.h"
#include "ui/controls/ControlPlacement.h"

#include <algorithm>
#include <cstring>

namespace {

// Shows the settings of one layer and the histogram of the image. ShowLayer chooses by layer type
// between the parameter control and one of three curve editors, and stores the layer's id in the
// parameter control. Edits of either kind come in through OnHScroll, which hands them to a method
// that finds the layer by that stored id and writes the values into it. Code 5 then renders a live
// preview, code 8 commits the edit. Notices from the effects pane choose the layer or refresh the
// histogram.
constexpr int kFx2LayerCaption = 202;
constexpr int kFx2HistogramCaption = 203;
constexpr int kFx2ParameterPlaceholder = 1100;
constexpr int kFx2HistogramPlaceholder = 1101;
// These three values of a layer's Type have a curve editor; layers of other types are shown in the
// parameter control.
constexpr int kFx2Curves = 6;
constexpr int kFx2Equalizer = 7;
constexpr int kFx2HueShift = 8;

}  // namespace

BEGIN_MESSAGE_MAP(CPaneEffect2Dlg, CBlackPaneDlg)
    ON_WM_HSCROLL()
    ON_WM_SIZE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CPaneEffect2Dlg::CPaneEffect2Dlg(CWnd* parent) : CBlackPaneDlg(352, parent) {}

// Only captions and placeholders are attached here. The histogram, the parameter control and the
// editors are created in OnInitDialog from the placeholders' positions.
void CPaneEffect2Dlg::DoDataExchange(CDataExchange* dx)
{
    CBlackPaneDlg::DoDataExchange(dx);
    DDX_Control(dx, kFx2LayerCaption, LayerCaption);
    DDX_Control(dx, kFx2ParameterPlaceholder, ParameterPlaceholder);
    DDX_Control(dx, kFx2HistogramPlaceholder, HistogramPlaceholder);
    DDX_Control(dx, kFx2HistogramCaption, HistogramCaption);
}

BOOL CPaneEffect2Dlg::OnInitDialog()
{
    CBlackPaneDlg::OnInitDialog();
    for (CBlackProfile* editor : {&EqualizerEditor, &CurvesEditor, &HueShiftEditor}) {
        // The three editors and the parameter control share one placeholder, so they lie on top of
        // each other and just one of them may be visible at a time.
        editor->CreateInPlace(this, &ParameterPlaceholder);
        editor->Model().NotifyWhileDragging = TRUE;
    }

    CUserData data("ZELIM6", 100);
    Parameters.m_textureFolder = data.GetProgramFolderPath("Textures");
    Parameters.m_thumbnailFolder = data.GetUserFilePath("Thumbnails");
    Parameters.m_liveWheelNotify = 1;
    Parameters.SetItemCount(0);
    Parameters.Create(RectInClientOf(*this, ParameterPlaceholder), this);
    // Hidden only now, after the editors and the parameter control have taken their places from
    // it.
    ParameterPlaceholder.ShowWindow(SW_HIDE);

    EqualizerEditor.SetHueBackground(TRUE, 0.0f);
    EqualizerEditor.ResetPoints(TRUE);
    EqualizerEditor.SetDrawOptions(1, 0, 0, 0);
    CurvesEditor.SetDrawOptions(1, 1, 0, 0);
    CurvesEditor.ResetPoints(FALSE);
    HueShiftEditor.SetHueBackground(TRUE, 1.0f);
    HueShiftEditor.ResetPoints(TRUE);
    HueShiftEditor.SetDrawOptions(1, 0, 0, 0);
    for (CBlackProfile* editor : {&EqualizerEditor, &CurvesEditor, &HueShiftEditor})
        editor->ShowWindow(SW_HIDE);

    Levels.Clear();
    Histogram.Create(RectInClientOf(*this, HistogramPlaceholder), this);
    // A null bitmap yields cleared counts, so the page starts with an empty histogram.
    ShowHistogramOf(nullptr, 1);
    return TRUE;
}

CBlackProfile* CPaneEffect2Dlg::EditorForType(int type)
{
    switch (type) {
    case kFx2Curves:
        return &CurvesEditor;
    case kFx2Equalizer:
        return &EqualizerEditor;
    case kFx2HueShift:
        return &HueShiftEditor;
    default:
        return nullptr;
    }
}

// An unknown id leaves the page as it was, still showing the previous layer.
void CPaneEffect2Dlg::ShowLayer(int id)
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    CLayer* layer = doc->Layers.FindLayer(id);
    if (!layer)
        return;
    Parameters.m_textureFolder = layer->GetFilePath();
    // Set before the branch, for curve layers too: OnEditorEdit reads the id from this control
    // even while it is hidden.
    Parameters.SetUserData(id);
    LayerCaption.SetWindowText(layer->Name);
    LayerCaption.RedrawWindow();

    if (CBlackProfile* editor = EditorForType(layer->Type)) {
        Parameters.ShowWindow(SW_HIDE);
        for (CBlackProfile* other : {&EqualizerEditor, &CurvesEditor, &HueShiftEditor})
            if (other != editor)
                other->ShowWindow(SW_HIDE);
        editor->ShowWindow(SW_SHOW);
        // The old points must go first, as the editor is shared by all layers of this type and
        // would otherwise mix their curves.
        editor->RemoveAllPoints();
        for (int i = 0; i < layer->GetCurvePointCount(); ++i) {
            double x = 0, y = 0;
            layer->GetCurvePoint(i, x, y);
            editor->AddPoint(x, y);
        }
        // Has to come before the copy below, which takes the table worked out from the points just
        // added.
        editor->Recalculate();
        // A layer read from a file gets the table of its points.
        if (BYTE* table = layer->GetTable())
            std::memcpy(table, editor->GetTable(), kLayerTableSize);
        editor->RedrawWindow();
        return;
    }
    // Needed only when coming from a curve layer; between two parameter layers the windows stay as
    // they are and only the values change.
    if (!Parameters.IsWindowVisible()) {
        Parameters.ShowWindow(SW_SHOW);
        for (CBlackProfile* editor : {&EqualizerEditor, &CurvesEditor, &HueShiftEditor})
            editor->ShowWindow(SW_HIDE);
    }
    layer->GetParameters().FillControl(Parameters);
    // The parameters of a hidden layer are shown, but the control is not active.
    Parameters.SetActive(layer->Visible);
}

// A null or invalid bitmap clears the counts instead, and the histogram is still rendered, so no
// old curves stay behind.
void CPaneEffect2Dlg::ShowHistogramOf(const CQuickBitmap* bitmap, int step)
{
    if (bitmap && bitmap->IsValid())
        Levels.BuildHistogram(bitmap->GetBits(), bitmap->GetWidth(), bitmap->GetHeight(), 4, step);
    else
        Levels.Clear();
    // The casts rely on the counts in Levels having the size of a DWORD.
    Histogram.SetHistogram(reinterpret_cast<DWORD*>(Levels.Red), reinterpret_cast<DWORD*>(Levels.Green),
                           reinterpret_cast<DWORD*>(Levels.Blue), reinterpret_cast<DWORD*>(Levels.Brightest),
                           255);
    Histogram.RenderHistogram();
}

// Takes the displayed preview if there is one, else the tone-mapped result, else nothing, which
// empties the histogram.
void CPaneEffect2Dlg::UpdateHistogram()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    const CQuickBitmap* source = nullptr;
    if (doc->DisplayPreview.IsValid())
        source = &doc->DisplayPreview;
    else if (doc->ToneMapper.ToneMappedResult.IsValid())
        source = &doc->ToneMapper.ToneMappedResult;
    ShowHistogramOf(source, 10);
    if (Histogram.m_hWnd)
        Histogram.Invalidate(TRUE);
}

void CPaneEffect2Dlg::UpdateLiveHistogram()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    if (doc->DisplayPreviewLive.IsValid())
        ShowHistogramOf(&doc->DisplayPreviewLive, 2);
    else
        ShowHistogramOf(doc->ToneMapper.ToneMappedResult.IsValid() ? &doc->ToneMapper.ToneMappedResult : nullptr,
                        10);
    // Paints at once, where UpdateHistogram only invalidates and waits for the next paint message;
    // during a drag the curves thus keep up with the image.
    if (Histogram.m_hWnd)
        Histogram.RedrawWindow();
}

// The argument is used as a layer id for code 10 only. Notices for other targets are ignored.
int CPaneEffect2Dlg::OnPaneNotify(int target, int code, int argument)
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc || target != kPaneEffects)
        return 0;
    switch (code) {
    case 10:
        ShowLayer(argument);
        break;
    case 11:
        UpdateHistogram();
        break;
    case 12:
        UpdateLiveHistogram();
        break;
    default:
        break;
    }
    return 0;
}

// Needs an active document, which OnHScroll has checked before the call.
void CPaneEffect2Dlg::OnParameterEdit(UINT code)
{
    CZELIMDoc* doc = GetActiveDoc();
    const int id = Parameters.GetUserData();
    doc->Layers.EditedLayerId = id;
    CLayer* layer = doc->Layers.FindLayer(id);
    if (!layer)
        return;
    int button = 0;
    // A button press is handled before the control is read: the layer may change its own
    // parameters, and without the refill ReadControl would write the old values back over them.
    const int item = Parameters.TakeButtonPress(button);
    if (item >= 0 && layer->OnParameterButton(item, button)) {
        layer->GetParameters().FillControl(Parameters);
        Parameters.RedrawWindow();
    }
    layer->GetParameters().ReadControl(Parameters);
    if (layer->OnParametersChanged())
        NotifyPanes(kPaneEffects, 1, 0);
    if (code == 8) {
        doc->CommitLayerEdit();
        // The layer asks for a refill by this flag, for instance after the commit; it is cleared
        // first so that the refill happens once.
        if (layer->PanelRefresh) {
            layer->PanelRefresh = 0;
            layer->GetParameters().FillControl(Parameters);
        }
    } else if (code == 5 && layer->PreviewKind != 0) {
        doc->RenderEffects(1);
    }
}

// The type check keeps one editor's table from being written into a layer of another type when the
// stored id no longer fits.
void CPaneEffect2Dlg::OnEditorEdit(CBlackProfile* editor, int type, UINT code)
{
    CZELIMDoc* doc = GetActiveDoc();
    const int id = Parameters.GetUserData();
    doc->Layers.EditedLayerId = id;
    CLayer* layer = doc->Layers.FindLayer(id);
    if (!layer || layer->Type != type || !layer->GetTable())
        return;
    // The table is copied at each notice, so a live preview sees the curve at once. The points are
    // replaced only at code 8; until then the layer holds the new table with its old points.
    std::memcpy(layer->GetTable(), editor->GetTable(), kLayerTableSize);
    if (code == 8) {
        layer->RemoveCurvePoints();
        for (int i = 0; i < editor->GetPointCount(); ++i) {
            double x = 0, y = 0;
            editor->GetPoint(i, x, y);
            layer->AddCurvePoint(x, y);
        }
        doc->CommitLayerEdit();
    } else if (code == 5 && layer->PreviewKind != 0) {
        doc->RenderEffects(1);
    }
}

void CPaneEffect2Dlg::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    CZELIMDoc* doc = GetActiveDoc();
    const HWND source = bar ? bar->m_hWnd : nullptr;
    if (!doc || !source)
        return;
    if (source == Parameters.m_hWnd) {
        OnParameterEdit(code);
        return;
    }
    // Pairs each editor with the layer type it may write to, in agreement with EditorForType.
    const struct {
        CBlackProfile* editor;
        int type;
    } editors[] = {{&CurvesEditor, kFx2Curves}, {&EqualizerEditor, kFx2Equalizer}, {&HueShiftEditor, kFx2HueShift}};
    for (const auto& e : editors)
        if (source == e.editor->m_hWnd)
            OnEditorEdit(e.editor, e.type, code);
    CBlackPaneDlg::OnHScroll(code, position, bar);
}

// A visible page reports the wheel as handled whatever the parameter control does with it.
BOOL CPaneEffect2Dlg::OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint)
{
    if (!IsWindowVisible())
        return FALSE;
    Parameters.ForwardMouseWheel(flags, delta, screenPoint);
    return TRUE;
}

void CPaneEffect2Dlg::OnSize(UINT type, int cx, int cy)
{
    CBlackDlg::OnSize(type, cx, cy);
    // Sizes can arrive before OnInitDialog has created the controls.
    if (!Parameters.m_hWnd)
        return;
    const int w = std::max(cx, 100);
    if (Histogram.m_hWnd) {
        const CRect histogram = RectInClientOf(*this, Histogram);
        // Keeps the same margin on both sides: with a left edge of 8 and a width of 300 the
        // histogram becomes 284 wide.
        Histogram.MoveWindow(histogram.left, histogram.top, w - 2 * histogram.left, histogram.Height(), TRUE);
    }
    const CRect params = RectInClientOf(*this, Parameters);
    // Leaves 5 below and never goes under 200: with the top at 250 a height of 600 gives 345,
    // while 400 would give 145 and is raised to 200.
    Parameters.MoveWindow(params.left, params.top, w - params.left,
                          std::max(std::max(cy, 100) - int(params.top) - 5, 200), TRUE);
}

// Stops a timer at its first tick, so it runs once at most.
void CPaneEffect2Dlg::OnTimer(UINT_PTR id)
{
    KillTimer(id);
}
