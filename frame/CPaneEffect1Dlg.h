// The Effects step's left page: the effects library, the layer list with blend mode, opacity,
// clip and visibility of the current layer, and the effect presets ("styles").
#pragma once

#include "browser/windows/CMultipleSelector.h"
#include "browser/windows/CMultipleSelectorLayers.h"
#include "platform/base/CStringArray.h"
#include "ui/controls/CBlackComboBox.h"
#include "ui/controls/CBlackPaneDlg.h"
#include "ui/controls/CHeadStatic.h"

class CLayer;
class CZELIMDoc;

class CPaneEffect1Dlg : public CBlackPaneDlg {
public:
    explicit CPaneEffect1Dlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnPaneMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
    int OnPaneNotify(int target, int code, int argument) override;

    void FillEffectsLibrary();
    void RebuildLayerList();
    void SetLayerBadge(CLayer* layer, int index);
    void RefreshVisibleMarks();
    void OnLayerSelected();
    void CommitLayerChange();
    void MoveDraggedLayer(int sourceRow, int insertionRow);
    void DeleteDraggedLayer(int row);
    void ToggleLayerVisibility();
    // Presets: the list of the user's "Effects" folder; path: the item to make current.
    void FillPresetList(const char* path);
    void LoadPreset(int item);

    void OnAddEffect();
    void OnAddPreset();
    void OnDeletePreset();
    void OnDeleteLayer();
    void OnLayerUp();
    void OnLayerDown();
    void OnClipToLayer();
    void OnVisible();
    void OnBlendModeChange();

    // The layer of the layer list's current item, or null.
    CLayer* CurrentLayer(CZELIMDoc* doc) const;

    CHeadStatic LibraryCaption;
    CMultipleSelector EffectsLibrary;
    CMultipleSelectorLayers LayerList;
    CMultipleSelector PresetList;
    CStringArray PresetPaths;
    CBlackComboLayerBox BlendCombo;
    CStatic LibraryPlaceholder;
    CStatic LayerPlaceholder;
    CStatic PresetPlaceholder;
    CHeadStatic PresetsCaption;
    // The height the panel gives the page.
    int PaneHeight = 600;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    // The preset folder, made and filled with the program's defaults on first use.
    virtual CString PresetFolder();
    // The name prompt; false unless confirmed.
    virtual bool AskPresetName(CString& name);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void RebuildAndSelect(int id);
    BOOL IsChecked(int id) const;
    void SetChecked(int id, BOOL checked);
    void ShowHelp(CZELIMDoc* doc, const char* page);
};
