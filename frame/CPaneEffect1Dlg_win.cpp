// The Effects step's left page: library, layer list and the current layer's attributes.
#include "frame/CPaneEffect1Dlg.h"

#include "frame/EffectLayerRules.h"
#include "app/CZELIMDoc.h"
#include "app/IDocWindows.h"
#include "effects/CPluginManager.h"
#include "platform/fw/CMenu.h"
#include "platform/fw/CScrollBar.h"
#include "ui/controls/CBlackButton.h"
#include "ui/controls/ControlPlacement.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Shows the document's layer stack as a list and turns clicks, drags, keys and control changes
// into edits of that stack. Rows carry layer ids, and CurrentLayer finds the layer from the
// selected row each time, so no layer pointer is kept between messages. A typical edit changes the
// stack, rebuilds the list, selects a row by id, loads the controls through OnLayerSelected and
// ends in CommitLayerChange. That order matters, because the commit writes the opacity slider's
// position into whichever layer is current. The lists report through OnHScroll, and other panes
// reach the page through OnPaneNotify.
constexpr int kFx1PresetsCaption = 1147;
constexpr int kFx1AddPreset = 1145;
constexpr int kFx1DeletePreset = 1146;
constexpr int kFx1PresetPlaceholder = 1055;
constexpr int kFx1LibraryCaption = 202;
constexpr int kFx1LibraryPlaceholder = 1056;
constexpr int kFx1AddEffect = 1165;
constexpr int kFx1Visible = 1155;
constexpr int kFx1Clip = 1154;
constexpr int kFx1BlendCombo = 1037;
constexpr int kFx1Opacity = 1152;
constexpr int kFx1LayerPlaceholder = 1058;
constexpr int kFx1DeleteLayer = 1149;
constexpr int kFx1LayerUp = 1150;
constexpr int kFx1LayerDown = 1151;
constexpr UINT kFx1EffectMenu = 360;
// Menu command that OnAddEffect tells apart from a plain add; it resets the stack.
constexpr int kFx1RemoveAll = 32938;
// The click zone that makes OnHScroll toggle visibility instead of just selecting the row.
constexpr int kFx1EyeStrip = 2;
// Library pictures hold three bytes a pixel, so a buffer is 80 * 50 * 3 = 12000 bytes.
constexpr int kFx1IconWidth = 80;
constexpr int kFx1IconHeight = 50;
// Layer pictures are smaller: 50 * 30 * 3 = 4500 bytes.
constexpr int kFx1ThumbWidth = 50;
constexpr int kFx1ThumbHeight = 30;

// One library row, held back until its group is sorted. The value is the layer type given to
// AddLayer; plug-ins share one type, so for them the key says which plug-in is meant.
struct Fx1LibraryEntry {
    std::vector<BYTE> rgb;
    CString name;
    CString key;
    int value = 0;
};

// By name in ascending byte order; neighbours exchanged while the first is greater.
void Fx1SortByName(std::vector<Fx1LibraryEntry>& entries)
{
    // Starting at 1 gives size - 1 passes and none for an empty or single-entry list. Equal names
    // are not exchanged, so they keep their order.
    for (size_t pass = 1; pass < entries.size(); ++pass)
        for (size_t i = 0; i + 1 < entries.size(); ++i)
            if (std::strcmp(entries[i].name, entries[i + 1].name) > 0)
                std::swap(entries[i], entries[i + 1]);
}

// The buffer must hold width * height * 3 bytes, as the callers size it; no length is passed on.
void Fx1Picture(CISImageEx& image, const std::vector<BYTE>& rgb, int width, int height)
{
    image.CopyFromRGB(rgb.data(), UINT(width), UINT(height));
}

void Fx1UpdateViews()
{
    if (IDocView* view = GetMainView())
        view->UpdateView();
}

}  // namespace

// The three lists and the opacity slider have no entries of their own here, as their reports
// arrive as horizontal scroll messages.
BEGIN_MESSAGE_MAP(CPaneEffect1Dlg, CBlackPaneDlg)
    ON_WM_HSCROLL()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_BN_CLICKED(kFx1AddEffect, OnAddEffect)
    ON_BN_CLICKED(kFx1AddPreset, OnAddPreset)
    ON_BN_CLICKED(kFx1DeletePreset, OnDeletePreset)
    ON_BN_CLICKED(kFx1DeleteLayer, OnDeleteLayer)
    ON_BN_CLICKED(kFx1LayerUp, OnLayerUp)
    ON_BN_CLICKED(kFx1LayerDown, OnLayerDown)
    ON_BN_CLICKED(kFx1Clip, OnClipToLayer)
    ON_BN_CLICKED(kFx1Visible, OnVisible)
    ON_CONTROL(CBN_SELCHANGE, kFx1BlendCombo, OnBlendModeChange)
END_MESSAGE_MAP()

CPaneEffect1Dlg::CPaneEffect1Dlg(CWnd* parent) : CBlackPaneDlg(351, parent) {}

// The three lists are not bound here. Only their placeholders are, and OnInitDialog creates the
// lists in those places.
void CPaneEffect1Dlg::DoDataExchange(CDataExchange* dx)
{
    CBlackPaneDlg::DoDataExchange(dx);
    DDX_Control(dx, kFx1LibraryCaption, LibraryCaption);
    DDX_Control(dx, kFx1BlendCombo, BlendCombo);
    DDX_Control(dx, kFx1LibraryPlaceholder, LibraryPlaceholder);
    DDX_Control(dx, kFx1LayerPlaceholder, LayerPlaceholder);
    DDX_Control(dx, kFx1PresetPlaceholder, PresetPlaceholder);
    DDX_Control(dx, kFx1PresetsCaption, PresetsCaption);
}

BOOL CPaneEffect1Dlg::OnInitDialog()
{
    // Must run first: it binds the placeholders that the lists below are created from.
    CBlackPaneDlg::OnInitDialog();

    SelectorListModel& library = EffectsLibrary.m_list;
    library.m_fixedRows = 1;
    library.m_fixedRowHeight = 25;
    library.m_flat = 1;
    library.m_popOutSize = 0;
    library.m_frame = 1;
    library.m_typeAhead = 0;
    library.m_columns = 1;
    EffectsLibrary.SetSizeGrip(0);
    EffectsLibrary.CreateInPlace(this, &LibraryPlaceholder);

    LayerListModel& layers = LayerList.m_layers;
    layers.m_fixedRows = 1;
    layers.m_fixedRowHeight = 30;
    layers.m_popOutSize = 1;
    layers.m_frame = 1;
    layers.m_typeAhead = 0;
    layers.m_columns = 1;
    layers.m_reorderAllowed = 1;
    layers.m_acceptDrops = 1;
    LayerList.m_clipIndent = 50;
    LayerList.CreateInPlace(this, &LayerPlaceholder);

    // Needs the layer list's window, so it has to follow that list's CreateInPlace.
    EffectsLibrary.m_dropTarget = LayerList.m_hWnd;

    // Added in mode order, so a combo index is the blend mode itself. OnLayerSelected and
    // OnBlendModeChange rely on this and convert nothing.
    for (int mode = 0; mode < kBlendModeCount; ++mode)
        BlendCombo.AddString(BlendModeName(mode));
    BlendCombo.SetCurSel(0);

    PresetList.m_list.m_frame = 1;
    PresetList.m_list.m_columns = 3;
    PresetList.SetSizeGrip(0);
    PresetList.CreateInPlace(this, &PresetPlaceholder);

    SetSliderRange(kFx1Opacity, 0, 100, 100, 0);

    FillEffectsLibrary();
    RebuildLayerList();
    // An empty path names no preset to make current, and the selection is then cleared as well.
    FillPresetList("");
    PresetList.SetCurSel(-1);

    // Measured once the lists exist; OnSize uses it as the lower limit for the layout.
    PaneHeight = GetContentHeight() + 15;
    if (auto* add = dynamic_cast<CBlackButton*>(FindBlackControl(kFx1AddEffect)))
        add->SetDropDownMenu(kFx1EffectMenu);
    return TRUE;
}

// Fills the library in two groups, built-in types first and plug-ins after them, each sorted on
// its own. Without a plug-in manager the list ends after the first group.
void CPaneEffect1Dlg::FillEffectsLibrary()
{
    EffectsLibrary.RemoveAll();
    EffectsLibrary.m_list.m_dragEnabled = 1;
    CZELIMDoc* doc = GetActiveDoc();
    CLayerMaster scratch;
    // The types can be asked of any stack, so an empty local one serves when no document is open.
    CLayerMaster& stack = doc ? doc->Layers : scratch;

    std::vector<Fx1LibraryEntry> types;
    for (int t = 0; t < stack.GetLayerTypeCount(); ++t) {
        Fx1LibraryEntry entry;
        entry.rgb.assign(size_t(kFx1IconWidth) * kFx1IconHeight * 3, 0);
        if (!stack.GetLayerTypeInfo(t, entry.rgb.data(), kFx1IconWidth, kFx1IconHeight, entry.name))
            continue;
        // Sorting moves the entries, so the type number travels with each one instead of being
        // taken from its row.
        entry.value = t;
        types.push_back(std::move(entry));
    }
    Fx1SortByName(types);
    for (const Fx1LibraryEntry& entry : types) {
        CISImageEx picture;
        Fx1Picture(picture, entry.rgb, kFx1IconWidth, kFx1IconHeight);
        EffectsLibrary.AddItem(&picture, entry.name, "", "", entry.value, FALSE);
    }

    CPluginManager* plugins = GetAppPluginManager();
    if (!plugins)
        return;
    plugins->ScanPlugins();
    std::vector<Fx1LibraryEntry> found;
    for (int i = 0; i < plugins->GetCount(); ++i) {
        const PluginInfo* info = plugins->GetInfo(i);
        if (!info)
            continue;
        Fx1LibraryEntry entry;
        entry.rgb.assign(size_t(kFx1IconWidth) * kFx1IconHeight * 3, 0);
        plugins->GetThumbnail(info->path, entry.rgb.data(), kFx1IconWidth, kFx1IconHeight);
        entry.name = info->name;
        entry.key = info->id;
        entry.value = kLayerPlugin;
        found.push_back(std::move(entry));
    }
    Fx1SortByName(found);
    for (const Fx1LibraryEntry& entry : found) {
        CISImageEx picture;
        Fx1Picture(picture, entry.rgb, kFx1IconWidth, kFx1IconHeight);
        // The suffix is added after sorting and so has no part in the order. The id goes in as the
        // key, which AddLayer later receives.
        EffectsLibrary.AddItem(&picture, entry.name + " (Plug-in)", "", entry.key, kLayerPlugin, FALSE);
    }
}

// Empties the list and fills it again from the stack. The rows are new afterwards, so callers that
// need a certain layer selected use RebuildAndSelect. Without a document the old rows stay.
void CPaneEffect1Dlg::RebuildLayerList()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    if (doc->LayerThumbnails[0].IsEmpty())
        doc->UpdateLayerThumbnails();
    LayerList.RemoveAll();
    LayerList.m_layers.m_dragEnabled = 0;
    CLayerMaster& stack = doc->Layers;
    const int n = stack.GetCount();
    // The top of the stack comes first: with three layers, rows 0, 1 and 2 show stack indexes 2, 1
    // and 0.
    for (int i = n - 1; i >= 0; --i) {
        CLayer* layer = stack.GetLayer(i);
        if (!layer)
            continue;
        CISImageEx picture;
        if (layer->Type == kLayerToneMapped) {
            // Before there is a valid tone-mapped result, a plain dark grey picture of the same
            // size as the other icons takes its place.
            if (doc->ToneMapper.ToneMappedResult.IsValid()) {
                picture.Copy(doc->LayerThumbnails[0]);
            } else {
                picture.Create(kFx1ThumbWidth, kFx1ThumbHeight, 24);
                picture.Fill(RGB(16, 16, 16));
            }
        } else if (layer->Type == kLayerInputFile) {
            picture.Copy(doc->LayerThumbnails[1]);
        } else {
            std::vector<BYTE> rgb(size_t(kFx1ThumbWidth) * kFx1ThumbHeight * 3, 0);
            layer->GetIcon(rgb.data(), kFx1ThumbWidth, kFx1ThumbHeight);
            Fx1Picture(picture, rgb, kFx1ThumbWidth, kFx1ThumbHeight);
        }
        // Matched by the exact name and done after the icon is made, so the layer's own colour
        // covers it.
        if (layer->Name == "Solid Color" && !picture.IsEmpty())
            picture.Fill(COLORREF(layer->SwatchColor));
        // The layer's id is the item data. Every later step from row to layer depends on it, since
        // row numbers change when layers move.
        const int index = LayerList.AddItem(&picture, layer->Name, "", "", layer->Id, FALSE);
        SetLayerBadge(layer, index);
        LayerList.SetItemClipMark(index, UpdateClipMarker(stack, *layer));
    }
    RefreshVisibleMarks();
    if (LayerList.m_hWnd)
        LayerList.Invalidate(TRUE);
}

// Sets the two marks of a row. Blend mode 0 clears the badge text, and a higher mode shows its
// text.
void CPaneEffect1Dlg::SetLayerBadge(CLayer* layer, int index)
{
    if (!layer)
        return;
    const int b = layer->Blend;
    LayerList.SetItemBadge(index, b > 0 ? LayerBadgeText(b) : CString());
    LayerList.SetItemBlendMark(index, BYTE(layer->Visible & 0xFF));
    // A visible layer with a blend mode gets mark 2 in place of the 1 just set; a hidden one keeps
    // 0.
    if (b > 0 && layer->Visible)
        LayerList.SetItemBlendMark(index, 2);
}

void CPaneEffect1Dlg::RefreshVisibleMarks()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    for (int i = LayerList.GetItemCount() - 1; i >= 0; --i) {
        const SelectorItem* item = LayerList.m_layers.Item(i);
        if (!item)
            continue;
        // Looked up by id, so a row whose layer has left the stack is skipped.
        if (CLayer* layer = doc->Layers.FindLayer(item->value))
            LayerList.SetItemVisible(i, layer->Visible != 0);
    }
}

CLayer* CPaneEffect1Dlg::CurrentLayer(CZELIMDoc* doc) const
{
    if (!doc)
        return nullptr;
    const int current = LayerList.GetCurSel();
    // Turns away an empty selection or a stale row number before the item data is read.
    if (LayerList.m_layers.ItemIndex(current) < 0)
        return nullptr;
    return doc->Layers.FindLayer(LayerList.GetItemData(current));
}

BOOL CPaneEffect1Dlg::IsChecked(int id) const
{
    // A third, undetermined state counts as not checked, and so does a missing control.
    return ::SendMessageA(::GetDlgItem(m_hWnd, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CPaneEffect1Dlg::SetChecked(int id, BOOL checked)
{
    if (auto* box = dynamic_cast<CBlackButton*>(FindBlackControl(id)))
        box->SetCheckState(checked, TRUE);
    else
        ::SendMessageA(::GetDlgItem(m_hWnd, id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CPaneEffect1Dlg::ShowHelp(CZELIMDoc* doc, const char* page)
{
    doc->ShowHelpPage(page, "", "", 0);
}

// Loads the current layer into the controls and makes it the one being edited, then tells the
// effects panes its id and refreshes the view. Without a current layer the controls keep what they
// show, apart from UpdateData.
void CPaneEffect1Dlg::OnLayerSelected()
{
    CZELIMDoc* doc = GetActiveDoc();
    CLayer* layer = CurrentLayer(doc);
    if (layer) {
        doc->Layers.SetSelectedLayer(layer->Id);
        // A main layer cannot be deleted, and its blend mode and opacity stay available even while
        // it is hidden. For other layers both follow the visibility.
        if (layer->MainFlag) {
            EnableControl(kFx1DeleteLayer, FALSE);
            EnableControl(kFx1BlendCombo, TRUE);
            BlendCombo.EnableWindow(TRUE);
            SetSliderActive(kFx1Opacity, TRUE);
        } else {
            EnableControl(kFx1DeleteLayer, TRUE);
            BlendCombo.EnableWindow(layer->Visible != 0);
            SetSliderActive(kFx1Opacity, layer->Visible != 0);
        }
        SetChecked(kFx1Visible, layer->Visible != 0);
        if (!layer->Description.IsEmpty())
            doc->ShowHelpPage("", layer->Name, layer->Description, 1);
        else
            ShowHelp(doc, "effect.htm");
        EnableControl(kFx1Clip, LayerTypeCanClip(layer->Type));
        BlendCombo.SetCurSel(layer->Blend);
        // Brings the slider in line with the layer, so that a commit right after this writes the
        // same opacity back.
        SetSliderPos(kFx1Opacity, layer->Opacity);
        SetChecked(kFx1Clip, layer->Clip != 0);
        doc->Layers.EditedLayerId = layer->Id;
        NotifyPanes(kPaneEffects, 10, layer->Id);
        Fx1UpdateViews();
    }
    UpdateData(FALSE);
}

// Writes the slider position into the current layer and commits the document's layer edit. After
// another layer becomes current, OnLayerSelected has to run first: with the slider still at 40, a
// new layer of opacity 100 would be committed at 40. Without a current layer the commit still
// takes place.
void CPaneEffect1Dlg::CommitLayerChange()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    if (CLayer* layer = CurrentLayer(doc))
        layer->Opacity = GetSliderPos(kFx1Opacity);
    doc->CommitLayerEdit();
}

void CPaneEffect1Dlg::RebuildAndSelect(int id)
{
    RebuildLayerList();
    // The selection is restored by id, because a row number from before the rebuild may now belong
    // to another layer.
    LayerList.SelectByData(id);
}

void CPaneEffect1Dlg::OnAddEffect()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // Stays -1 if the button is not a CBlackButton, and the selected effect is then added. A
    // result of 0 ends the call with nothing changed.
    int choice = -1;
    if (auto* add = dynamic_cast<CBlackButton*>(FindBlackControl(kFx1AddEffect))) {
        choice = add->GetClickResult();
        add->ResetClickResult();
    }
    if (choice == 0)
        return;
    if (choice == kFx1RemoveAll) {
        // The commit below takes the one snapshot of this step.
        doc->Layers.ResetLayers(CLayerMaster::ResetSnapshot::Leave);
        RebuildAndSelect(0);
        OnLayerSelected();
        CommitLayerChange();
        return;
    }
    const int item = EffectsLibrary.GetCurSel();
    if (EffectsLibrary.m_list.ItemIndex(item) < 0)
        return;
    // No position is asked for here, hence the -1; a dropped effect passes its drop row instead.
    CLayer* added = doc->Layers.AddLayer(EffectsLibrary.GetItemData(item), -1, EffectsLibrary.GetItemKey(item));
    if (!added)
        return;
    RebuildAndSelect(added->Id);
    OnLayerSelected();
    CommitLayerChange();
}

void CPaneEffect1Dlg::OnDeleteLayer()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    CLayer* layer = CurrentLayer(doc);
    if (layer) {
        // The main layer is refused with a flash and an early return, so no commit is made for it.
        if (layer->MainFlag) {
            LayerList.FlashItem(LayerList.GetCurSel());
            return;
        }
        doc->Layers.DeleteLayer(layer->Id);
        RebuildAndSelect(0);
        OnLayerSelected();
    }
    CommitLayerChange();
}

void CPaneEffect1Dlg::OnLayerUp()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    if (CLayer* layer = CurrentLayer(doc)) {
        // The id is copied before the move, so the selection afterwards does not depend on the
        // pointer.
        const int id = layer->Id;
        doc->Layers.MoveLayerUp(id);
        RebuildAndSelect(id);
    }
    CommitLayerChange();
}

void CPaneEffect1Dlg::OnLayerDown()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    if (CLayer* layer = CurrentLayer(doc)) {
        const int id = layer->Id;
        doc->Layers.MoveLayerDown(id);
        RebuildAndSelect(id);
    }
    CommitLayerChange();
}

void CPaneEffect1Dlg::OnClipToLayer()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    if (CLayer* layer = CurrentLayer(doc)) {
        // Paints the box at once, ahead of the rebuild and commit further down.
        if (CWnd* box = FindBlackControl(kFx1Clip))
            box->RedrawWindow();
        const BOOL checked = IsChecked(kFx1Clip);
        // Only switching the clip on can be refused. The tick is then taken back and the method
        // leaves before the commit, with the layer unchanged.
        if (checked && !doc->Layers.CanClipToLayerBelow(layer->Id)) {
            LayerList.FlashItem(LayerList.GetCurSel());
            SetChecked(kFx1Clip, FALSE);
            return;
        }
        const int id = layer->Id;
        layer->Clip = checked ? 1 : 0;
        RebuildAndSelect(id);
        LayerList.RedrawWindow();
        ShowHelp(doc, checked ? "clipto.htm" : "effect.htm");
    }
    CommitLayerChange();
}

void CPaneEffect1Dlg::OnVisible()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    if (CLayer* layer = CurrentLayer(doc)) {
        if (CWnd* box = FindBlackControl(kFx1Visible))
            box->RedrawWindow();
        const int visible = IsChecked(kFx1Visible) ? 1 : 0;
        const int id = layer->Id;
        const int row = LayerList.m_layers.ItemIndex(LayerList.GetCurSel());
        // Rows run from the top down and stack indexes from the bottom up, so the row has to be
        // converted: with three layers, row 0 is index 2. Clipped layers above take the same
        // visibility, which is why the whole list is rebuilt.
        SetVisibleWithClippedAbove(doc->Layers, StackIndexOfRow(LayerList.GetItemCount(), row), visible);
        RebuildAndSelect(id);
        LayerList.RedrawWindow();
        ShowHelp(doc, visible ? "effect.htm" : "visible.htm");
        OnLayerSelected();
    }
    CommitLayerChange();
}

// Works from the layer's own state, not from the check box, since the click came from the list.
// OnLayerSelected then corrects the box and the controls that depend on visibility.
void CPaneEffect1Dlg::ToggleLayerVisibility()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    if (CLayer* layer = CurrentLayer(doc)) {
        const int id = layer->Id;
        const int row = LayerList.m_layers.ItemIndex(LayerList.GetCurSel());
        SetVisibleWithClippedAbove(doc->Layers, StackIndexOfRow(LayerList.GetItemCount(), row),
                                   layer->Visible ? 0 : 1);
        RebuildAndSelect(id);
        LayerList.RedrawWindow();
    }
    OnLayerSelected();
    CommitLayerChange();
}

void CPaneEffect1Dlg::OnBlendModeChange()
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    if (CLayer* layer = CurrentLayer(doc)) {
        const int mode = BlendCombo.GetCurSel();
        // No selection gives a negative mode, and the layer then keeps its blend mode.
        if (mode >= 0)
            layer->Blend = mode;
        // The number and order of rows stay the same, so just this row's marks are updated and no
        // rebuild is needed.
        const int index = LayerList.m_layers.ItemIndex(LayerList.GetCurSel());
        LayerList.SetItemClipMark(index, UpdateClipMarker(doc->Layers, *layer));
        SetLayerBadge(layer, index);
        LayerList.RedrawWindow();
        ShowHelp(doc, layer->IsMaskLayer() ? "mask.htm" : "blending.htm");
    }
    CommitLayerChange();
}

void CPaneEffect1Dlg::MoveDraggedLayer(int sourceRow, int insertionRow)
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    if (CLayer* layer = CurrentLayer(doc)) {
        const int id = layer->Id;
        // The drag speaks in rows counted from the top. The layer count is needed to turn both
        // positions into stack positions for MoveLayer.
        const LayerMove move = DraggedRowMove(doc->Layers.GetCount(), sourceRow, insertionRow);
        doc->Layers.MoveLayer(move.from, move.to);
        RebuildAndSelect(id);
        LayerList.RedrawWindow();
    }
    CommitLayerChange();
}

// Deletes the current layer; the row serves only for the flash when DeleteLayer refuses. The
// caller must have selected the dragged layer, as OnHScroll does.
void CPaneEffect1Dlg::DeleteDraggedLayer(int row)
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    if (CLayer* layer = CurrentLayer(doc)) {
        if (doc->Layers.DeleteLayer(layer->Id)) {
            RebuildAndSelect(0);
            LayerList.RedrawWindow();
            OnLayerSelected();
        } else {
            LayerList.FlashItem(row);
        }
    }
    CommitLayerChange();
}

BOOL CPaneEffect1Dlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE) {
        CZELIMDoc* doc = GetActiveDoc();
        // The key deletes a layer only in the effects step; in other steps it goes on to the base
        // class.
        if (doc && doc->Step == kStepEffects) {
            OnDeleteLayer();
            return FALSE;
        }
    }
    return CBlackPaneDlg::PreTranslateMessage(msg);
}

// Receives the reports of the lists and other scroll sources, told apart by window handle and
// code. Branches that return early have finished the edit themselves; the rest end in the base
// class.
void CPaneEffect1Dlg::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // A report without a control gives a null source, which the list branches test for before they
    // compare handles.
    const HWND source = bar ? bar->m_hWnd : nullptr;
    // At the start of a drag from the library, the layer list is given the picture, name and key
    // it will need if the effect is dropped there.
    if (source && source == EffectsLibrary.m_hWnd && code == kListDragBegan) {
        const int item = EffectsLibrary.GetCurSel();
        if (EffectsLibrary.m_list.ItemIndex(item) >= 0) {
            const int value = EffectsLibrary.GetItemData(item);
            const CString key = EffectsLibrary.GetItemKey(item);
            std::vector<BYTE> rgb(size_t(kFx1IconWidth) * kFx1IconHeight * 3, 0);
            CString name;
            doc->Layers.GetLayerTypeInfo(value, rgb.data(), kFx1IconWidth, kFx1IconHeight, name);
            CISImageEx picture;
            Fx1Picture(picture, rgb, kFx1IconWidth, kFx1IconHeight);
            LayerList.SetDropPreview(picture, name, key);
        }
        CBlackPaneDlg::OnHScroll(code, position, bar);
        return;
    }
    if (source && source == EffectsLibrary.m_hWnd && code == kListChosen && EffectsLibrary.m_doubleClicked) {
        // Cleared before the add, so one double click cannot add the effect again on a later
        // report.
        EffectsLibrary.m_doubleClicked = 0;
        OnAddEffect();
        return;
    }
    if (source && source == LayerList.m_hWnd) {
        LayerListModel& rows = LayerList.m_layers;
        if (code == kListDropped) {
            // The drop row is used for the insertion before it is set back to -1. If AddLayer
            // gives null, -1 is passed as the id to select.
            CLayer* added = doc->Layers.AddLayer(rows.m_lastDropped, rows.m_dropRow, LayerList.m_dropKey);
            rows.m_dropRow = -1;
            RebuildAndSelect(added ? added->Id : -1);
            LayerList.RedrawWindow();
            OnLayerSelected();
            CommitLayerChange();
            return;
        }
        rows.m_dropRow = -1;
        if (code == kListChosen && LayerList.GetClickZone() == kFx1EyeStrip) {
            // Returns before the selection call below because ToggleLayerVisibility makes that
            // call itself.
            ToggleLayerVisibility();
            LayerList.ResetClickZone();
            return;
        }
        // Comes before the pending move, since both moving and deleting act on the current layer
        // and commit the slider's value.
        OnLayerSelected();
        if (code == kListChosen && LayerList.HasPendingMove()) {
            int sourceRow = -1, insertionRow = -1;
            LayerList.GetPendingMove(sourceRow, insertionRow);
            // A row dragged out of the list is deleted; otherwise it moves to the insertion row.
            if (LayerList.IsDraggedOut())
                DeleteDraggedLayer(sourceRow);
            else
                MoveDraggedLayer(sourceRow, insertionRow);
        }
        return;
    }
    if (code == kListChosen) {
        if (source && source == PresetList.m_hWnd) {
            // For this list the scroll position carries the number of the chosen item.
            LoadPreset(int(position));
            PresetList.HideSelection();
        } else if (!source || source != EffectsLibrary.m_hWnd) {
            // Reached by sources other than the three lists, or by none; the commit takes the
            // slider's opacity into the layer.
            CommitLayerChange();
        }
    }
    CBlackPaneDlg::OnHScroll(code, position, bar);
}

BOOL CPaneEffect1Dlg::OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint)
{
    if (!IsWindowVisible())
        return FALSE;
    // The lists and the slider are each offered the wheel with its screen point, and a visible
    // page reports it as handled.
    CSelectorListBase::HandleWheelAt(&EffectsLibrary, flags, delta, screenPoint);
    CSelectorListBase::HandleWheelAt(&PresetList, flags, delta, screenPoint);
    CSelectorListBase::HandleWheelAt(&LayerList, flags, delta, screenPoint);
    ForwardWheelToSlider(kFx1Opacity, flags, delta, screenPoint);
    return TRUE;
}

// Code 1 rebuilds the rows, code 5 also brings the controls in line, and code 17 adds the selected
// effect. The code 10 sent by OnLayerSelected falls to the default here, so selecting a layer
// cannot loop back.
int CPaneEffect1Dlg::OnPaneNotify(int target, int code, int argument)
{
    CZELIMDoc* doc = GetActiveDoc();
    if (!doc || target != kPaneEffects)
        return 0;
    switch (code) {
    case 1:
        RebuildLayerList();
        LayerList.RedrawWindow();
        break;
    case 5:
        RebuildLayerList();
        if (!CurrentLayer(doc)) {
            // The layer shown before is gone (a new project, an undo): the layer the stack
            // edits, else its main layer, so the parameter pane leaves the old values.
            const CLayerMaster& stack = doc->Layers;
            const CLayer* pick = stack.FindLayer(stack.EditedLayerId);
            // Runs only if the edited layer was not found, and stops at the first main layer.
            for (int i = 0; !pick && i < stack.GetCount(); ++i)
                if (stack.GetLayer(i) && stack.GetLayer(i)->MainFlag)
                    pick = stack.GetLayer(i);
            // The last resort is the bottom layer. An empty stack leaves pick null and nothing is
            // selected.
            if (!pick && stack.GetCount() > 0)
                pick = stack.GetLayer(0);
            if (pick)
                LayerList.SelectByData(pick->Id);
        }
        OnLayerSelected();
        break;
    case 17:
        OnAddEffect();
        break;
    default:
        break;
    }
    return 0;
}

void CPaneEffect1Dlg::OnSize(UINT type, int cx, int cy)
{
    CBlackDlg::OnSize(type, cx, cy);
    // A size message can arrive before OnInitDialog has created the layer list.
    if (!m_hWnd || !LayerList.m_hWnd)
        return;
    const CRect list = RectInClientOf(*this, LayerList);
    // The list fills the page down to a margin but never shrinks below the height from the page's
    // content. With the list at 200 and PaneHeight 600, cy 700 gives max(470, 365) = 470, and cy
    // 500 gives max(270, 365) = 365.
    const int h = std::max(cy - list.top - 30, PaneHeight - list.top - 35);
    LayerList.MoveWindow(list.left, list.top, list.Width(), h, TRUE);
    for (int id : {kFx1DeleteLayer, kFx1LayerUp, kFx1LayerDown}) {
        HWND button = ::GetDlgItem(m_hWnd, id);
        if (!button)
            continue;
        // The buttons keep their column and size and move down to the list's new lower edge.
        const CRect rc = RectInClientOf(*this, button);
        ::MoveWindow(button, rc.left, list.top + h, rc.Width(), rc.Height(), TRUE);
    }
}

void CPaneEffect1Dlg::OnTimer(UINT_PTR id)
{
    // Stops the timer at its first tick, so it never repeats.
    KillTimer(id);
}
